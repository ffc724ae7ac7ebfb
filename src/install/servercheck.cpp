/*
 * Compares the files at a site's target with the files its objects install, then uploads and, if
 * asked, deletes to bring the two together. PlanServerCheck gets a listing by FTP or from a
 * folder, CompareWithTarget turns it into a ServerCheck, and MakeVerifiedInstallPlan makes the
 * uploads from that. CheckServerCmd asks the user before it changes the target and passes the same
 * ServerCheck on to the deletion. The check holds pointers to the site's objects, so these must
 * stay in place until the plan is made.
 */
#include "install/servercheck.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "install/ftprun.h"
#include "install/ftpwords.h"
#include "install/installcommands.h"
#include "install/installpaths.h"
#include "install/machinefields.h"
#include "install/targetdelete.h"
#include "model/templatecopy.h"
#include "model/textutil.h"
#include "model/typetable.h"
#include "platform/filebytes.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

// The installed name as a listing gives it: "/" between the parts.
std::string ListedForm(const std::string& installedName) {
  std::string name = installedName;
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

// Lists an FTP, FTPS or SFTP target with the FTP program's "list" command, which prints
// "file SIZE NAME" lines; Cancel in the progress window stops it.
std::optional<std::vector<ListedFile>> ListFtpTarget(AppState& state, const SiteSettings& site,
                                                     std::string& error) {
  // The plan is started just to learn whether the settings are refused; its steps are not used.
  const InstallPlan settings = StartPlan(site, false);
  if (settings.refused) {
    error = settings.message;
    return std::nullopt;
  }
  const std::string root = RemoteRoot(site);
  const FtpRunOutcome run =
      RunFtpCommands(state, site, {FtpListLine(root)}, "Tessarin - Checking Server", "Listing " + root);
  if (run.status != 0) {
    error = run.error;
    return std::nullopt;
  }
  std::vector<ListedFile> listing;
  for (const std::string& line : NonEmptyLines(run.output)) {
    if (line.rfind("file ", 0) != 0) continue;
    // The first blank after the size ends it, so a name may hold blanks itself: "file 120 a
    // b.html" gives 120 and "a b.html".
    const std::size_t blank = line.find(' ', 5);
    if (blank == std::string::npos) continue;
    const std::string size = line.substr(5, blank - 5);
    // Eighteen digits fit a long long, so std::stoll below cannot throw; a line without a plain
    // number is skipped.
    if (size.empty() || size.size() > 18 || size.find_first_not_of("0123456789") != std::string::npos)
      continue;
    listing.push_back({line.substr(blank + 1), std::stoll(size)});
  }
  return SafeListing(std::move(listing));
}

// The size a text file has on an FTP server, which stores every line end as CR LF.
long long WireTextSize(const std::string& path, long long size) {
  // A CR LF pair, a lone CR and a lone LF each count as two bytes: "a\nb" is 3 bytes here and 4 on
  // the server. An unreadable file keeps the size passed in.
  std::string text;
  if (!ReadWholeFile(path, text)) return size;
  long long wire = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      wire += 2;
      ++i;
    } else {
      wire += text[i] == '\r' || text[i] == '\n' ? 2 : 1;
    }
  }
  return wire;
}

// Whether text files travel in their wire form: FTP and FTPS, not SFTP or a copy.
bool TextGoesAsWireText(const SiteSettings& site) {
  return site.fFtp && site.Machine.rfind("sftp://", 0) != 0;
}

}  // namespace

ServerCheck CompareWithTarget(AppState& state, const std::vector<ListedFile>& listing) {
  std::unordered_map<std::string, long long> listed;
  // emplace keeps the first size when a name is listed twice.
  for (const ListedFile& file : listing) listed.emplace(file.name, file.size);
  std::unordered_set<std::string> installed;
  ServerCheck check;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    WebObj& obj = state.SiteObjects.Item(i);
    const auto type = GetType(state.TypeTable, obj.ObjType);
    if (!type->fInstall || obj.Filename.empty()) continue;
    const std::string name = InstalledName(obj, *type);
    if (!StaysInside(name)) continue;
    if (obj.ObjType == kFolderTypeName) {
      // Kept so that the deletion spares this folder even when it ends up empty.
      check.folders.insert(ListedForm(name));
      continue;
    }
    const std::string key = ListedForm(name);
    // Recorded before the local file is looked at, so a target file whose local copy cannot be
    // read is not taken for extra and offered for deletion.
    installed.insert(key);
    const std::string local = JoinNativePath(state.SiteOptions.SrcDir, name);
    std::error_code error;
    long long size = static_cast<long long>(std::filesystem::file_size(local, error));
    if (error) continue;
    // Without this a text file with bare LF line ends would count as differing at every check
    // after an FTP upload.
    if (!type->fBinary && TextGoesAsWireText(state.SiteOptions)) size = WireTextSize(local, size);
    const auto found = listed.find(key);
    if (found == listed.end()) {
      ++check.missing;
    } else if (found->second != size) {
      ++check.differ;
    } else {
      continue;
    }
    check.resend.insert(&obj);
  }
  for (const ListedFile& file : listing) {
    if (installed.count(file.name) == 0) check.extra.push_back(file.name);
  }
  // The base for the quarter rule of DeleteRefusal.
  check.listed = listing.size();
  return check;
}

InstallPlan MakeVerifiedInstallPlan(AppState& state, const ServerCheck& check) {
  InstallPlan plan = StartPlan(state, false);
  InstallPlanner planner(state, plan);
  for (const WebObj* obj : check.resend) planner.Resend(*obj);
  // The check finds objects by address, so it must come from this same state. Stamps can make an
  // object due although its size at the target matches.
  const auto due = [&](const WebObj& obj) {
    return planner.GeneratedSinceUpload(obj) || check.resend.count(&obj) != 0;
  };
  // A first pass counts, because the planner is told the number before the first Add.
  std::size_t dueCount = 0;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    if (due(state.SiteObjects.Item(i))) ++dueCount;
  }
  planner.Expect(dueCount);
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    WebObj& obj = state.SiteObjects.Item(i);
    if (!due(obj)) continue;
    planner.Add(obj);
    planner.Yield();
  }
  return plan;
}

std::string ServerCheckSummary(const InstallPlan& plan, const ServerCheck& check) {
  // Folder steps are left out. The count can exceed missing plus differ, since the plan also takes
  // objects due by their stamps.
  const auto uploads = std::count_if(plan.steps.begin(), plan.steps.end(), [](const InstallStep& step) {
    return step.kind == InstallStep::Kind::Transfer && !step.folder;
  });
  return std::to_string(uploads) + " to upload, " + std::to_string(check.differ) + " differ, " +
         std::to_string(check.extra.size()) + " on the server that the site does not have";
}

std::optional<ServerCheckPlan> PlanServerCheck(AppState& state) {
  const SiteSettings& site = state.SiteOptions;
  if (!site.fFtp && site.TargetDir.empty()) {
    state.ui.MessageBox("Cannot check the server: no target directory is set.", MsgStyle::Critical);
    return std::nullopt;
  }
  std::string error;
  const auto listing =
      site.fFtp ? ListFtpTarget(state, site, error) : ListCopyTarget(ToNativePath(site.TargetDir), error);
  if (!listing) {
    state.ui.MessageBox("Cannot list the target: " + error, MsgStyle::Critical);
    return std::nullopt;
  }
  ServerCheckPlan plan{CompareWithTarget(state, *listing), {}, {}};
  plan.install = MakeVerifiedInstallPlan(state, plan.check);
  plan.summary = ServerCheckSummary(plan.install, plan.check);
  return plan;
}

std::vector<FileResult> DeleteWhatTheSiteDoesNotHave(AppState& state, const ServerCheck& check) {
  return state.SiteOptions.fFtp
             ? DeleteBeneathFtpTarget(state, check.extra, check.folders)
             : DeleteBeneathCopyTarget(ToNativePath(state.SiteOptions.TargetDir), check.extra, check.folders);
}

std::optional<InstallResults> CheckServerCmd(AppState& state) {
  const std::optional<ServerCheckPlan> checked = PlanServerCheck(state);
  if (!checked) return std::nullopt;
  const std::size_t extra = checked->check.extra.size();
  bool remove = false;
  if (state.ui.AskWithCheckBox(checked->summary,
                               "Delete the " + std::to_string(extra) + " files the site does not have",
                               extra > 0, remove) != MsgAnswer::Ok)
    return std::nullopt;
  // What matters here is whether a refusal comes back, not its text, which speaks of a command
  // line option. With no explicit limit, 30 extra of 100 listed asks again (120 > 100), 10 of 100
  // does not. Answering No drops the deletion, but the uploads still run.
  if (remove && !DeleteRefusal(extra, checked->check.listed, std::nullopt).empty()) {
    remove = state.ui.MessageBox("Delete all " + std::to_string(extra) +
                                     " files at the target that the site does not have? That is more than "
                                     "a run deletes without asking.",
                                 MsgStyle::YesNoQuestionDefaultNo) == MsgAnswer::Yes;
  }
  // Both questions are settled by now, so cancelling the first leaves the target untouched.
  InstallResults results = InstallPlannedCmd(state, checked->install);
  // After the uploads, so that a renamed object's new file is there before its old one goes.
  if (remove) {
    for (FileResult& file : DeleteWhatTheSiteDoesNotHave(state, checked->check))
      results.files.push_back(std::move(file));
  }
  return results;
}

std::string TestConnection(AppState& state, const SiteSettings& site) {
  if (!site.fFtp) return "Test Connection is for publishing by FTP, FTPS or SFTP.";
  std::string error;
  const auto listing = ListFtpTarget(state, site, error);
  if (!listing) return "The connection failed: " + error;
  const std::string files = listing->size() == 1 ? " file" : " files";
  // For a machine in an accepted form SplitMachine takes off the scheme, port and options, so the
  // message names the bare host.
  return "Logged in to " + SplitMachine(site.Machine).host + " as " + site.Username + " and listed " +
         RemoteRoot(site) + ": " + std::to_string(listing->size()) + files + ".";
}

}  // namespace tessarin
