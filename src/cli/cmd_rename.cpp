// rename: give an object a new reference name as Change Ref Name does.

#include "cli/cli.h"
#include "cli/command.h"
#include "cli/knownrefs.h"
#include "model/renameref.h"

namespace tessarin::cli {
namespace {

int RunRename(Run& run) {
  const std::string& oldRef = run.args[0];
  const std::string& newRef = run.args[1];
  // The window takes an empty answer for a cancel; here it can only be a mistake.
  if (newRef.empty()) {
    run.state.ui.MessageBox("rename: the new reference name may not be empty");
    return kExitUsage;
  }
  if (!AllRefsKnown(run.state, {oldRef}, "Nothing was renamed.")) return 1;
  if (const auto refusal = RenameRef(run.state, oldRef, newRef)) {
    run.state.ui.MessageBox(refusal->text, refusal->style);
    return 1;
  }
  run.WriteBack();
  return 0;
}

}  // namespace

extern const Command kRename{
    "rename",
    "OLD NEW",
    "give the object named OLD the reference name NEW as Change Ref Name does: its children\n"
    "and parents follow, and so do the site's new and updated marker settings; page texts\n"
    "keep the old name",
    2,
    2,
    {},
    RunRename,
};

}  // namespace tessarin::cli
