// mark-generated: stamp objects as generated now.

#include "cli/command.h"
#include "cli/knownrefs.h"
#include "generate/commands.h"

namespace tessarin::cli {
namespace {

int RunMarkGenerated(Run& run) {
  // The whole list is checked before any date is set, so one unknown name among several leaves all
  // of them unmarked; an empty name passes the check.
  if (!AllRefsKnown(run.state, run.args, "Nothing was marked.")) return 1;
  MarkGeneratedCmd(run.state, run.args);
  // The site file gets the new dates only here.
  run.WriteBack();
  return 0;
}

}  // namespace

extern const Command kMarkGenerated{
    "mark-generated",
    "REF...",
    "set the generated date of the named objects to now without writing any file, so that\n"
    "they count as up to date (and as due for installation)",
    1,
    -1,
    {},
    RunMarkGenerated,
};

}  // namespace tessarin::cli
