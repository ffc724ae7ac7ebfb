// type-remove: remove a file type.

#include "cli/typewords.h"

namespace tessarin::cli {
namespace {

int RunTypeRemove(Run& run) {
  // A refusal returns before the save, so the types file keeps its content; otherwise the
  // shortened table is saved.
  if (Refused(run, RemoveTypeNamed(run.state.TypeTable, run.args.front()))) return 1;
  return SaveChangedTypes(run);
}

}  // namespace

extern const Command kTypeRemove{
    "type-remove",
    "NAME",
    "remove a file type and save the types file; objects of the type are not changed",
    1,
    1,
    {},
    RunTypeRemove,
};

}  // namespace tessarin::cli
