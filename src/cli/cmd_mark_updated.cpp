// mark-updated: stamp objects as updated now.

#include "cli/command.h"
#include "cli/knownrefs.h"
#include "generate/commands.h"

namespace tessarin::cli {
namespace {

int RunMarkUpdated(Run& run) {
  // Given A and an unknown X, this returns 1 before A is stamped: the check covers every name
  // first.
  if (!AllRefsKnown(run.state, run.args, "Nothing was marked.")) return 1;
  MarkUpdatedCmd(run.state, run.args);
  // Not reached after an unknown name, so the site file then stays as it was.
  run.WriteBack();
  return 0;
}

}  // namespace

extern const Command kMarkUpdated{
    "mark-updated",
    "REF...",
    "set the updated date of the named objects to now, so that they and the pages that show\n"
    "them are generated again",
    1,
    -1,
    {},
    RunMarkUpdated,
};

}  // namespace tessarin::cli
