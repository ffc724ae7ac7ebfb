// find: list the objects whose source files contain a text.

#include <cstdio>

#include "cli/cli.h"
#include "cli/command.h"
#include "edit/search.h"
#include "services/consoleservices.h"

namespace tessarin::cli {
namespace {

// The argument limits of 1 and 1 below make sure that there is a first argument.
int RunFind(Run& run) {
  AppState& state = run.state;
  const std::string& text = run.args.front();
  if (text.empty()) {
    state.ui.MessageBox("find needs a text to look for: an empty one is in no line");
    return kExitUsage;
  }
  // Declared outside the loop, since the search has to carry on from the previous hit instead of
  // starting over.
  int FindPos = 0;
  int found = 0;
  while (const auto hit = FindNext(state, text, FindPos, false)) {
    std::fprintf(run.out, "%s\t%s\t%d\n", EscapedLine(hit->RefName).c_str(),
                 EscapedLine(hit->Filename).c_str(), hit->line);
    ++found;
  }
  // The command returns 0 even so; it is the message shown that can raise the exit status in
  // RunCommand, letting scripts tell no hit from some.
  if (found == 0) state.ui.MessageBox(kNothingFound, MsgStyle::Information);
  return 0;
}

}  // namespace

extern const Command kFind{
    "find",
    "TEXT",
    "print REF<TAB>FILENAME<TAB>LINE for every object whose source file contains TEXT (exact,\n"
    "case counting), with the first line that holds it, in site order; the site is never written",
    1,
    1,
    {},
    RunFind,
};

}  // namespace tessarin::cli
