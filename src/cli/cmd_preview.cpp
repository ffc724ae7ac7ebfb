// preview: open an object's generated file in its type's previewer.

#include "cli/command.h"
#include "cli/knownrefs.h"
#include "cli/printingstarter.h"
#include "edit/externalprograms.h"

namespace tessarin::cli {
namespace {

int RunPreview(Run& run) {
  // An unknown name ends the command before a starter exists, so nothing is started or printed.
  if (!AllRefsKnown(run.state, run.args, "Nothing was previewed.")) return 1;
  // The starter gets the results stream, so its lines go there and not among the messages.
  PrintingStarter starter(run.out, run.options.Flag("--dry-run"));
  PreviewCmd(run.state, starter, run.args.front());
  // There is no WriteBack on this path, which keeps the site file unchanged.
  return 0;
}

}  // namespace

extern const Command kPreview{
    "preview",
    "REF",
    "start the previewer of the object's type on its generated file (the source file when\n"
    "its type generates nothing) and print PROGRAM<TAB>PATH; the site is never written",
    1,
    1,
    {{"--dry-run", "only print what would be started"}},
    RunPreview,
};

}  // namespace tessarin::cli
