// rename: give an object a new reference name as Change Ref Name does.

#include <cstdio>

#include "cli/cli.h"
#include "cli/command.h"
#include "cli/knownrefs.h"
#include "edit/renameinpages.h"
#include "edit/search.h"
#include "model/renameref.h"

namespace tessarin::cli {
namespace {

// Renames in the loaded site first, then looks for page sources that still hold the old name, and
// writes the site back last. Pages that still use the old name are only reported; they do not
// change the exit status.
int RunRename(Run& run) {
  const std::string& oldRef = run.args[0];
  const std::string& newRef = run.args[1];
  // The window takes an empty answer for a cancel; here it can only be a mistake.
  if (newRef.empty()) {
    run.state.ui.MessageBox("rename: the new reference name may not be empty");
    return kExitUsage;
  }
  if (!AllRefsKnown(run.state, {oldRef}, "Nothing was renamed.")) return 1;
  // A refusal returns before any page is searched or changed and before WriteBack, so the site
  // file keeps the old name.
  if (const auto refusal = RenameRef(run.state, oldRef, newRef)) {
    run.state.ui.MessageBox(refusal->text, refusal->style);
    return 1;
  }
  const std::vector<std::string> pages = PagesNaming(run.state, oldRef);
  if (!pages.empty()) {
    if (run.options.Flag("--in-pages")) {
      // The same replacement as the replace command, limited to the pages just found. It takes the
      // first match in each line, so a line naming the object twice still holds the old name once.
      ReplaceRun replace(run.state, oldRef, newRef);
      ReplaceInFiles(replace, &pages);
      std::fprintf(run.out, "%s\n", ReplacedText(replace.NoOfReplaced, replace.NoOfFilesChanged).c_str());
      // Searched afresh after the replacement, because the earlier list no longer tells which
      // pages still hold the name.
      const std::vector<std::string> left = PagesNaming(run.state, oldRef);
      if (!left.empty())
        std::fprintf(run.out, "%s%s\n", StillUseText(left, oldRef).c_str(), kFirstInLineText);
    } else {
      std::fprintf(run.out, "%s\n", StillUseText(pages, oldRef).c_str());
    }
  }
  run.WriteBack();
  return 0;
}

}  // namespace

extern const Command kRename{
    "rename",
    "OLD NEW",
    "give the object named OLD the reference name NEW as Change Ref Name does: its children\n"
    "and parents follow, and so do the site's new and updated marker settings; the pages\n"
    "whose sources still use OLD are listed (\"N pages still use OLD: ...\")",
    2,
    2,
    {{"--in-pages", "replace OLD with NEW in those sources as replace does (each file backed up)"}},
    RunRename,
};

}  // namespace tessarin::cli
