// install: bring the objects that changed to the target, by copying or by FTP.

#include "cli/command.h"
#include "install/installcommands.h"
#include "linkcheck/installguard.h"
#include "model/siteops.h"

namespace tessarin::cli {
namespace {

int RunInstall(Run& run) {
  AppState& state = run.state;
  // Install Object stops at a name that matches no object, after installing the ones before
  // it; a batch run says so before anything is installed instead.
  bool unknown = false;
  for (const std::string& ref : run.args) {
    if (ref.empty() || FindObjIndex(state, ref) != 0) continue;
    state.ui.MessageBox("No object has the reference name " + ref + ". Nothing was installed.",
                        MsgStyle::Exclamation);
    unknown = true;
  }
  if (unknown) return 1;

  if (run.options.Flag("--dry-run")) {
    const std::vector<InstallTransfer> planned =
        run.args.empty() ? PlanInstallAll(state) : PlanInstallObject(state, run.args);
    for (const InstallTransfer& transfer : planned) {
      std::fprintf(run.out, "%s\t%s\n", transfer.RefName.c_str(), transfer.TargetPath.c_str());
    }
    return 0;
  }
  if (run.args.empty()) {
    if (!LinksAllowInstallAll(state)) return 1;
    InstallAllCmd(state);
  } else {
    InstallObjectCmd(state, run.args);
  }
  run.WriteBack();
  return 0;
}

}  // namespace

extern const Command kInstall{
    "install",
    "[REF...]",
    "install by copying into the target directory, or by FTP when the site says so: the named\n"
    "objects in the order given, or without names every object generated since its last\n"
    "installation; each object's parents go first, and a source that is due is generated\n"
    "first when the options say so; with the site's option to check links before installing,\n"
    "installing every object stops when a local link of the pages is broken",
    0,
    -1,
    {{"--dry-run", "print each object that would be installed and its target path; change nothing"}},
    RunInstall,
};

}  // namespace tessarin::cli
