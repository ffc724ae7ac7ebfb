// link: make an object another's child as a drop on a row does.

#include "cli/command.h"
#include "cli/knownrefs.h"
#include "model/linkobjects.h"

namespace tessarin::cli {
namespace {

int RunLink(Run& run) {
  if (!AllRefsKnown(run.state, run.args, "Nothing was linked.")) return 1;
  if (const auto refusal = LinkChild(run.state, run.args[0], run.args[1])) {
    run.state.ui.MessageBox(refusal->text, refusal->style);
    return 1;
  }
  run.WriteBack();
  return 0;
}

}  // namespace

extern const Command kLink{
    "link",
    "PARENT CHILD",
    "make CHILD a further child of PARENT as dropping it on PARENT's row does, and stamp both\n"
    "updated now; a link that would make CHILD its own ancestor is refused",
    2,
    2,
    {},
    RunLink,
};

}  // namespace tessarin::cli
