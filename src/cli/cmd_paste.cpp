// paste: paste a text as Paste does with that text on the clipboard.

#include "cli/cli.h"
#include "cli/command.h"
#include "model/pasteobject.h"

namespace tessarin::cli {
namespace {

int RunPaste(Run& run) {
  const PastePlan plan = ClassifyPaste(run.state, PasteText(run.args[0]));
  // Nothing to paste is no error: the status is 0, no name is printed and the site is not written.
  if (plan.kind == PasteKind::Nothing) return 0;
  std::string ref = plan.DefaultRef();
  // The count decides, not the content: an empty NEWREF counts as given and is refused below
  // instead of falling back to the default name.
  if (run.args.size() > 1) {
    // A new reference is named by the text itself; the window asks no name for it.
    if (plan.kind == PasteKind::NewRef) {
      run.state.ui.MessageBox("paste: " + plan.text +
                              " names no object and no file of a known type, so it is the new reference "
                              "itself; NEWREF is not taken");
      return kExitUsage;
    }
    ref = run.args[1];
    if (ref.empty()) {
      run.state.ui.MessageBox("paste: the new reference name may not be empty");
      return kExitUsage;
    }
  }
  // The flag is negated because a copy takes its original's parents by default. A refusal returns
  // before the name is printed, so a name on the output means that the paste was done.
  if (const auto refusal = DoPaste(run.state, plan, ref, !run.options.Flag("--no-parents"))) {
    run.state.ui.MessageBox(refusal->text, refusal->style);
    return 1;
  }
  // This is the name after NEWREF has replaced the default, so a script can pass it on to the next
  // command.
  std::fprintf(run.out, "%s\n", ref.c_str());
  run.WriteBack();
  return 0;
}

}  // namespace

extern const Command kPaste{
    "paste",
    "TEXT [NEWREF] [--no-parents]",
    "paste TEXT as Paste does with it on the clipboard (one line break at its end is dropped)\n"
    "and print the new reference name: the name of an object makes a copy named NEWREF\n"
    "(default COPY_OF_ and the name) sharing its file, children and parents; a file name\n"
    "with a known type's extension makes an object for that file named NEWREF (default the\n"
    "file name and _ref); any other text becomes a new reference without file or type",
    1,
    2,
    {{"--no-parents", "a copy does not take its original's parents"}},
    RunPaste,
};

}  // namespace tessarin::cli
