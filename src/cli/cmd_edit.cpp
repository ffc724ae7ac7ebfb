// edit: open objects' source files in their types' editors.

#include "cli/command.h"
#include "cli/knownrefs.h"
#include "cli/printingstarter.h"
#include "edit/externalprograms.h"

namespace tessarin::cli {
namespace {

int RunEdit(Run& run) {
  AppState& state = run.state;
  if (!AllRefsKnown(state, run.args, "Nothing was edited.")) return 1;
  const bool dryRun = run.options.Flag("--dry-run");
  PrintingStarter starter(run.out, dryRun);
  // Calls RunEditor directly instead of EditCmd and returns before WriteBack, so the site file is
  // not written.
  if (dryRun) {
    for (const std::string& ref : run.args) {
      // The pointer is used untested because AllRefsKnown has already turned away unknown names.
      const auto obj = GetObj(state, ref);
      RunEditor(state, starter, obj->Filename, obj->ObjType);
    }
    return 0;
  }
  EditCmd(state, starter, run.args);
  run.WriteBack();
  return 0;
}

}  // namespace

extern const Command kEdit{
    "edit",
    "REF...",
    "start the editor of each named object's type on its source file, print the program and\n"
    "the file (PROGRAM<TAB>PATH) for each start, and set the objects' updated date to now",
    1,
    -1,
    {{"--dry-run", "only print what would be started; start nothing, change nothing"}},
    RunEdit,
};

}  // namespace tessarin::cli
