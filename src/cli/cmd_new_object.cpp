// new-object: create an object as the properties dialog's OK does.

#include "cli/cli.h"
#include "cli/command.h"
#include "cli/objectwords.h"
#include "model/objectprops.h"

namespace tessarin::cli {
namespace {

int RunNewObject(Run& run) {
  ObjectWords words;
  // The first argument is the reference name (minArgs is 1, so it exists); the words after it are
  // parsed before a working object is made, so a usage error changes nothing.
  if (const auto error = ParseObjectWords({run.args.begin() + 1, run.args.end()}, words)) {
    run.state.ui.MessageBox("new-object: " + *error);
    return kExitUsage;
  }
  WebObj TmpItem;
  InitNewTmpItem(run.state, TmpItem);
  // The false says that this is a new object, not an edit. StoreObjectWords also writes the site
  // back, so there is no WriteBack here.
  return StoreObjectWords(run, TmpItem, false, NoQuotes(run.args[0]), words);
}

}  // namespace

extern const Command kNewObject{
    "new-object",
    std::string(kObjectWordsUsage) + " [--autoadd]",
    std::string("create an object named REF as the properties dialog's Ok does\n") + kObjectWordsHelp,
    1,
    -1,
    {{"--autoadd", "add the files of a Folder object's directory as its children"}},
    RunNewObject,
};

}  // namespace tessarin::cli
