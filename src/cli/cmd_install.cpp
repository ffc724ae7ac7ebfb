// install: bring the objects that changed to the target, by copying or by FTP.

#include <algorithm>
#include <optional>

#include "cli/command.h"
#include "cli/sitewords.h"
#include "install/installcommands.h"
#include "install/servercheck.h"
#include "install/targetdelete.h"
#include "linkcheck/installguard.h"
#include "model/siteops.h"
#include "platform/paths.h"
#include "store/itemreader.h"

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
  const bool remove = run.options.Flag("--delete");
  // The site's option to check the server before Install All holds for a run without names.
  const bool verify =
      run.options.Flag("--verify") || remove || (run.args.empty() && state.SiteOptions.fCheckServer);
  if (verify && !run.args.empty()) {
    state.ui.MessageBox("--verify and --delete check every object: give no names with them.",
                        MsgStyle::Exclamation);
    return kExitUsage;
  }
  std::optional<std::size_t> maxDelete;
  if (run.options.Flag("--max-delete")) {
    long long limit = -1;
    const std::string text = run.options.Value("--max-delete");
    if (!ParseInteger(text, limit) || limit < 0) {
      state.ui.MessageBox("--max-delete wants a number of files, not \"" + text + "\"",
                          MsgStyle::Exclamation);
      return kExitUsage;
    }
    maxDelete = static_cast<std::size_t>(limit);
  }
  // A password given for this run serves this run alone: the site goes back with the one it
  // came with, so a machine without a password store has nothing to keep and nothing to
  // complain about.
  const std::string kept = state.SiteOptions.Password;
  if (!ReadPasswordIfAsked(run, state.SiteOptions.Password)) return 1;

  std::optional<ServerCheckPlan> checked;
  std::string refusal;
  if (verify) {
    checked = PlanServerCheck(state);
    if (!checked) return 1;
    if (run.options.Flag("--dry-run") || !run.options.quiet)
      std::fprintf(run.out, "%s\n", checked->summary.c_str());
    if (remove) refusal = DeleteRefusal(checked->check.extra.size(), checked->check.listed, maxDelete);
  }
  // A dry run lists every upload and delete first, then says what the guard would refuse.
  const auto refused = [&] {
    if (refusal.empty()) return false;
    std::fflush(run.out);
    state.ui.MessageBox(refusal, MsgStyle::Exclamation);
    return true;
  };
  const std::string target = ToNativePath(state.SiteOptions.TargetDir);

  if (run.options.Flag("--dry-run")) {
    if (checked) ReportRefusals(state, checked->install);
    const std::vector<InstallTransfer> planned = checked            ? checked->install.Transfers()
                                                 : run.args.empty() ? PlanInstallAll(state)
                                                                    : PlanInstallObject(state, run.args);
    for (const InstallTransfer& transfer : planned) {
      std::fprintf(run.out, "%s\t%s\n", transfer.RefName.c_str(), transfer.TargetPath.c_str());
    }
    if (remove) {
      for (const std::string& name : checked->check.extra)
        std::fprintf(run.out, "(delete)\t%s\n", JoinNativePath(target, name).c_str());
    }
    return refused() ? 1 : 0;
  }
  if (refused()) return 1;
  InstallResults results;
  if (run.args.empty()) {
    if (!LinksAllowInstallAll(state)) return 1;
    results = checked ? InstallPlannedCmd(state, checked->install) : InstallAllCmd(state);
  } else {
    results = InstallObjectCmd(state, run.args);
  }
  if (remove) {
    // After the uploads, so that a renamed object's new file is there before its old one goes.
    for (FileResult& file : DeleteWhatTheSiteDoesNotHave(state, checked->check))
      results.files.push_back(std::move(file));
  }
  if (!run.options.quiet) {
    for (const FileResult& file : results.files) std::fprintf(run.out, "%s\n", ResultLine(file).c_str());
    std::fprintf(run.out, "%s\n", SummaryLine(results).c_str());
  }
  std::fill(state.SiteOptions.Password.begin(), state.SiteOptions.Password.end(), '\0');
  state.SiteOptions.Password = kept;
  // The stamps of what arrived are kept even when other files failed, so the next run sends
  // only the rest.
  run.WriteBack();
  return results.Count(FileResult::Kind::Failed) > 0 ? 1 : 0;
}

}  // namespace

extern const Command kInstall{
    "install",
    "[REF...]",
    "install by copying into the target directory, or by FTP when the site says so: the named\n"
    "objects in the order given, or without names every object generated since its last\n"
    "installation; each object's parents go first, and a source that is due is generated\n"
    "first when the options say so; with the site's option to check links before installing,\n"
    "installing every object stops when a local link of the pages is broken; with --verify the\n"
    "target is listed first and every file of the site that is missing there or differs in\n"
    "size is installed again, whatever its stamps say; without names the same happens when the\n"
    "site's option check-server is yes",
    0,
    -1,
    {{"--dry-run", "print each object that would be installed and its target path; change nothing"},
     {"--verify", "compare the target with the site first and install what is missing or differs"},
     {"--delete", "also delete the files at the target that no object installs, and folders left empty"},
     {"--max-delete N", "let --delete remove up to N files (default 50, and no more than a quarter of them)"},
     {"--password-stdin", "use the first line of standard input as the FTP password of this run only"}},
    RunInstall,
};

}  // namespace tessarin::cli
