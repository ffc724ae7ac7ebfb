// replace: replace a text in the source files of the site or of the named objects.

#include <cstdio>

#include "cli/cli.h"
#include "cli/command.h"
#include "cli/knownrefs.h"
#include "edit/search.h"

namespace tessarin::cli {
namespace {

// Checks the text and all names before any file is opened for replacing, then lets ReplaceInFiles
// do the work and leave its counts in the ReplaceRun. A dry run takes the same path and differs
// only in the flag it passes and in what is printed.
int RunReplace(Run& run) {
  AppState& state = run.state;
  const std::string& find = run.args[0];
  if (find.empty()) {
    state.ui.MessageBox("replace needs a text to find: an empty one would change every line");
    return kExitUsage;
  }
  // The first two words are the text and its replacement; names start at the third.
  const std::vector<std::string> refs(run.args.begin() + 2, run.args.end());
  if (!AllRefsKnown(state, refs, "Nothing was replaced.")) return 1;
  const bool dryRun = run.options.Flag("--dry-run");

  state.fCancel = false;
  ReplaceRun replace(state, find, run.args[1], dryRun);
  // A null pointer stands for every object's file, while a list limits the run to the named
  // objects.
  ReplaceInFiles(replace, refs.empty() ? nullptr : &refs);
  // Finding nothing is no error: the status is 0 and the site is not written back.
  if (replace.NoOfReplaced == 0) {
    state.ui.MessageBox(kNothingFound, MsgStyle::Information);
    return 0;
  }
  // One line per file with tab-separated fields: the name, the line count, then one field for each
  // link replaced.
  if (dryRun) {
    for (const ChangedFile& file : replace.changed) {
      std::fprintf(run.out, "%s\t%d", file.Filename.c_str(), file.lines);
      for (const std::string& link : file.linksReplaced)
        std::fprintf(run.out, "\tlink %s replaced", link.c_str());
      std::fputc('\n', run.out);
    }
  } else {
    std::fprintf(run.out, "%s\n", ReplacedText(replace.NoOfReplaced, replace.NoOfFilesChanged).c_str());
    state.fSiteChanged = true;
    run.WriteBack();
  }
  return 0;
}

}  // namespace

extern const Command kReplace{
    "replace",
    "FIND REPLACEMENT [REF...]",
    "replace the first FIND in each line of every object's source file (or of the named\n"
    "objects' files) by REPLACEMENT, keeping each changed file's old content in FILE.bak;\n"
    "changed files get CR LF line ends, others are not touched; the objects whose files changed\n"
    "are set as updated now, as Edit does, and the site is written back",
    2,
    -1,
    {{"--dry-run",
      "print FILENAME<TAB>LINES for each file that would change, and a field \"link NAME replaced\"\n"
      "for the file's or its backup's name where a symbolic link stands; change nothing"}},
    RunReplace,
};

}  // namespace tessarin::cli
