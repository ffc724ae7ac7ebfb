#include "install/install.h"

#include <algorithm>
#include <filesystem>

#include "generate/duewalk.h"
#include "generate/generateobj.h"
#include "generate/tokenengine.h"
#include "install/filecopy.h"
#include "install/ftpwords.h"
#include "install/installpaths.h"
#include "model/siteops.h"
#include "model/typetable.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace tessarin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderType = "Folder";

// Where the FTP program is found. It runs in the script's directory, so a relative path
// is settled first: a bare name beside the executables, anything else against the
// current directory.
std::string FtpProgramPath(const AppState& state) {
  const std::string program = ToNativePath(state.ProgramOptions.FtpProgram);
  if (program.empty() || program.front() == '/') return program;
  std::error_code error;
  if (program.find('/') == std::string::npos) {
    const std::string besideUs = state.AppPath + "/" + program;
    return fs::is_regular_file(besideUs, error) ? besideUs : program;
  }
  return fs::absolute(program, error).string();
}

// The first site setting that an FTP script cannot carry, named for the message; empty
// when all can be written.
std::string UnsafeFtpSetting(const SiteSettings& site) {
  const std::pair<const std::string*, const char*> settings[] = {
      {&site.Machine, "machine"},         {&site.Username, "user name"},         {&site.Password, "password"},
      {&site.SrcDir, "source directory"}, {&site.TargetDir, "target directory"},
  };
  for (const auto& [value, name] : settings) {
    if (!IsScriptSafe(*value)) return name;
  }
  return {};
}

InstallRun Begin(AppState& state, const std::string& caption, bool dryRun) {
  InstallRun run;
  run.dryRun = dryRun;
  state.fCancel = false;
  UiServices& ui = state.ui;
  if (!dryRun) {
    ui.SetBusy(true);
    ui.ShowProgress(caption, state.fCancel);
    run.replacer = std::make_unique<TokenEngine>(state);
  }
  const SiteSettings& site = state.SiteOptions;
  if (!site.fFtp) {
    if (site.TargetDir.empty()) {
      ui.MessageBox("Cannot install by copying: no target directory is set.", MsgStyle::Critical);
      run.refused = true;
    } else if (!dryRun) {
      ui.ProgressText("Copying Files");
    }
    return run;
  }

  if (!dryRun) ui.ProgressText("Creating FTP List");
  const std::string unsafe = UnsafeFtpSetting(site);
  if (!unsafe.empty()) {
    ui.MessageBox("Cannot install by FTP: the " + unsafe +
                      " holds a line break, another control character or a double quote.",
                  MsgStyle::Critical);
    run.refused = true;
    return run;
  }
  if (dryRun) return run;
  run.script = FtpScript::Create();
  if (!run.script) {
    ui.MessageBox("Error Opening FTP File", MsgStyle::Critical);
    run.refused = true;
    return run;
  }
  run.script->WriteLine(FtpOpenLine(site.Machine));
  run.script->WriteLine(FtpUserLine(site.Username, site.Password));
  return run;
}

void TransferByFtp(AppState& state, WebObj& obj, InstallRun& run, bool refresh, bool binary,
                   const std::string& local, const std::string& remote) {
  UiServices& ui = state.ui;
  if (!IsScriptSafe(local) || !IsScriptSafe(remote)) {
    ui.MessageBox(obj.RefName +
                      ": the file name holds a line break, another control character or a double quote, "
                      "which an FTP script cannot carry. Not installed.",
                  MsgStyle::Exclamation);
    ++run.failed;
    return;
  }
  const bool folder = obj.ObjType == kFolderType;
  if (run.dryRun) {
    run.transfers.push_back({obj.RefName, remote});
    (refresh ? obj.Updated : obj.Uploaded) = state.Now();
    return;
  }
  std::error_code error;
  if (refresh && fs::is_regular_file(local, error) && !CopyFileReplacing(local, local + ".bak")) {
    ui.MessageBox("Could not Copy " + local + " to " + local + ".bak");
    ++run.failed;
    return;
  }
  const std::string mode = FtpModeLine(binary);
  run.script->WriteLine(mode);
  if (!refresh) {
    run.script->WriteLine(folder ? FtpMkdirLine(remote) : FtpPutLine(local, remote));
    obj.Uploaded = state.Now();
  } else {
    run.script->WriteLine(folder ? FtpMgetLine(remote, local) : FtpGetLine(remote, local));
    obj.Updated = state.Now();
  }
  run.transfers.push_back({obj.RefName, remote});
  ui.ProgressText("Adding " + mode + " " + obj.Filename);
}

bool CopyInto(const WebObj& obj, const std::string& local, const std::string& target, bool refresh) {
  if (refresh) return CopyFileReplacing(local, local + ".bak") && CopyFileReplacing(target, local);
  if (obj.ObjType != kFolderType) return CopyFileReplacing(local, target);
  std::error_code error;
  if (fs::exists(fs::symlink_status(target, error))) return true;
  return fs::create_directory(target, error);
}

void TransferByCopy(AppState& state, WebObj& obj, InstallRun& run, bool refresh, const std::string& local,
                    const std::string& target) {
  UiServices& ui = state.ui;
  if (local == target) {
    if (!run.dryRun) ui.ProgressText("Source and Dest are the same. Skipping");
    return;
  }
  if (!run.dryRun && !CopyInto(obj, local, target, refresh)) {
    ui.MessageBox("Could not Copy " + local + " to " + target);
    ++run.failed;
    return;
  }
  (refresh ? obj.Updated : obj.Uploaded) = state.Now();
  run.transfers.push_back({obj.RefName, target});
  if (!run.dryRun) ui.ProgressText("Copied: " + obj.Filename);
}

}  // namespace

InstallRun BeginInstall(AppState& state, const std::string& caption) { return Begin(state, caption, false); }

InstallRun BeginDryRun(AppState& state) { return Begin(state, kInstallCaption, true); }

void InstallObj(AppState& state, WebObj& obj, InstallRun& run, bool refresh) {
  if (run.refused) return;
  // A site file may hold a loop of parents that the editor would never have made.
  if (std::find(run.visiting.begin(), run.visiting.end(), obj.RefName) != run.visiting.end()) return;
  run.visiting.push_back(obj.RefName);
  for (const std::string& ref : obj.Parents()) InstallObj(state, *GetObj(state, ref), run, refresh);
  run.visiting.pop_back();

  if (obj.ReGenerate(state) && state.ProgramOptions.fAutoGenerate) {
    if (run.dryRun) {
      // What generation would do to the dates, without generating.
      WalkDue(state, obj, [&](WebObj& due) { due.Generated = state.Now(); });
    } else {
      GenerateObj(state, obj, *run.replacer);
    }
  }
  if (!obj.ReInstall(state)) return;

  const auto type = GetType(state.TypeTable, obj.ObjType);
  if (!type->fInstall || obj.Filename.empty()) {
    obj.Uploaded = state.Now();
    return;
  }
  const std::string name = InstalledName(obj, *type);
  if (!StaysInside(name)) {
    state.ui.MessageBox(
        obj.RefName + ": the file name " + name + " leads outside the target directory. Not installed.",
        MsgStyle::Exclamation);
    ++run.failed;
    return;
  }
  const std::string local = JoinNativePath(state.SiteOptions.SrcDir, name);
  const std::string target = JoinNativePath(state.SiteOptions.TargetDir, name);
  if (state.SiteOptions.fFtp) {
    TransferByFtp(state, obj, run, refresh, type->fBinary, local, target);
  } else {
    TransferByCopy(state, obj, run, refresh, local, target);
  }
}

void FinishInstall(AppState& state, InstallRun& run) {
  if (run.dryRun) return;
  UiServices& ui = state.ui;
  if (run.script && !state.fCancel) {
    const bool written = run.script->Close();
    ui.ProgressText("Running FTP. Check output for errors");
    const int status =
        written ? RunAndWait(FtpProgramPath(state),
                             {"-n", "-i", "-v", std::string("-s:") + FtpScript::kFileName}, run.script->Dir())
                : -1;
    const bool removed = run.script->Remove();
    if (status < 0 || !removed) ui.MessageBox("Could not run ftp: " + state.ProgramOptions.FtpProgram);
  }
  run.script.reset();
  ui.SetBusy(false);
  ui.CloseProgress();
}

}  // namespace tessarin
