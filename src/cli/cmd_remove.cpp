// remove: remove objects as Remove Web Object does.

#include "cli/command.h"
#include "cli/knownrefs.h"
#include "model/removeobjects.h"

namespace tessarin::cli {
namespace {

int RunRemove(Run& run) {
  // All names are checked before the first removal, so a mistyped one cannot leave the list half
  // removed.
  if (!AllRefsKnown(run.state, run.args, "Nothing was removed.")) return 1;
  RemoveObjects(run.state, run.args);
  // The removal reaches the site file here; with --no-save it is dropped.
  run.WriteBack();
  return 0;
}

}  // namespace

extern const Command kRemove{
    "remove",
    "REF...",
    "remove the named objects as Remove Web Object does: the links to them go, their files\n"
    "stay, children left without a parent become roots",
    1,
    -1,
    {},
    RunRemove,
};

}  // namespace tessarin::cli
