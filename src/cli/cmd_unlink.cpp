// unlink: remove an object's parent links as a drop outside the grid's rows does.

#include "cli/command.h"
#include "cli/knownrefs.h"
#include "model/linkobjects.h"

namespace tessarin::cli {
namespace {

int RunUnlink(Run& run) {
  if (!AllRefsKnown(run.state, run.args, "Nothing was changed.")) return 1;
  if (UnlinkParents(run.state, run.args[0])) run.WriteBack();
  return 0;
}

}  // namespace

extern const Command kUnlink{
    "unlink",
    "REF",
    "remove the parent links of the named object as dropping it outside the grid's rows\n"
    "does, so that it becomes a root; a root stays as it is",
    1,
    1,
    {},
    RunUnlink,
};

}  // namespace tessarin::cli
