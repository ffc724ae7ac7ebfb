// autoadd: add the files of a folder object's directory as its children.

#include "cli/command.h"
#include "cli/knownrefs.h"
#include "model/autoadd.h"
#include "model/siteops.h"

namespace tessarin::cli {
namespace {

int RunAutoAdd(Run& run) {
  const std::string& ref = run.args[0];
  // Must come before the next line, which dereferences the result of GetObj.
  if (!AllRefsKnown(run.state, {ref}, "Nothing was added.")) return 1;
  WebObj& folder = *GetObj(run.state, ref);
  const std::vector<AutoAddedObj> added = AutoAdd(run.state, folder, folder.Filename);
  for (const AutoAddedObj& obj : added)
    std::fprintf(run.out, "%s\t%s\n", obj.RefName.c_str(), obj.Filename.c_str());
  // With nothing added the site is neither marked as changed nor written back.
  if (added.empty()) return 0;
  run.state.fSiteChanged = true;
  run.WriteBack();
  return 0;
}

}  // namespace

// The two ones are the least and most arguments RunCli lets through, so args[0] exists whenever
// RunAutoAdd is called through it.
extern const Command kAutoAdd{
    "autoadd",
    "FOLDERREF",
    "add every file directly inside the folder object's directory whose extension belongs to\n"
    "a type as a child object named after the file (\".\" becomes \"_\", then \"_ref\"), and\n"
    "print REF<TAB>FILENAME for each; a file whose automatic name is taken is skipped",
    1,
    1,
    {},
    RunAutoAdd,
};

}  // namespace tessarin::cli
