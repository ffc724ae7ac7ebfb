// set-object: change an object as the properties dialog's OK does.

#include "cli/cli.h"
#include "cli/command.h"
#include "cli/knownrefs.h"
#include "cli/objectwords.h"
#include "model/objectprops.h"
#include "model/siteops.h"

namespace tessarin::cli {
namespace {

int RunSetObject(Run& run) {
  ObjectWords words;
  if (const auto error = ParseObjectWords({run.args.begin() + 1, run.args.end()}, words)) {
    run.state.ui.MessageBox("set-object: " + *error);
    return kExitUsage;
  }
  const std::string& ref = run.args[0];
  if (!AllRefsKnown(run.state, {ref}, "Nothing was changed.")) return 1;
  // The working copy the Properties command makes, filled as the dialog's Init fills it.
  WebObj TmpItem;
  CopyObj(run.state, *GetObj(run.state, ref), TmpItem);
  TmpItem.GenRefVal();
  InheritIfNoAttribs(run.state, TmpItem);
  return StoreObjectWords(run, TmpItem, true, ref, words);
}

}  // namespace

extern const Command kSetObject{
    "set-object",
    std::string(kObjectWordsUsage) + " [--autoadd]",
    std::string("change the object named REF as the properties dialog's Ok does; fields not given\n"
                "keep their values\n") +
        kObjectWordsHelp,
    1,
    -1,
    {{"--autoadd", "add the files of a Folder object's directory as its children"}},
    RunSetObject,
};

}  // namespace tessarin::cli
