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
#include "platform/filebytes.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace tessarin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderType = "Folder";
// The FTP program's error lines shown at most in the failure message.
constexpr std::size_t kFtpErrorLinesShown = 12;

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

// FTP clients take a local name that begins with "|" as a command to run and "-" as their
// own input, and the installer's local names all begin with the source directory.
bool IsAbsoluteSource(const std::string& srcDir) { return ToNativePath(srcDir).rfind('/', 0) == 0; }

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
  if (!IsAbsoluteSource(site.SrcDir)) {
    ui.MessageBox("Cannot install by FTP: the source directory must be an absolute path.",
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
    return;
  }
  const std::string mode = FtpModeLine(binary);
  run.script->WriteLine(mode);
  if (!refresh) {
    run.script->WriteLine(folder ? FtpMkdirLine(remote) : FtpPutLine(local, remote));
  } else {
    run.script->WriteLine(folder ? FtpMgetLine(remote, local) : FtpGetLine(remote, local));
  }
  DateTime& stamp = refresh ? obj.Updated : obj.Uploaded;
  run.ftpStamps.push_back({obj.RefName, refresh, stamp});
  stamp = state.Now();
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
    return;
  }
  (refresh ? obj.Updated : obj.Uploaded) = state.Now();
  run.transfers.push_back({obj.RefName, target});
  if (!run.dryRun) ui.ProgressText("Copied: " + obj.Filename);
}

struct FtpOutcome {
  static constexpr int kCancelled = -2;
  static constexpr int kScriptNotRemoved = -3;
  int status;          // the FTP program's exit status, -1 when it could not run, or a k constant
  std::string errors;  // what the FTP program wrote to its error output
};

FtpOutcome RunFtpProgram(AppState& state, InstallRun& run) {
  const bool written = run.script->Close();
  state.ui.ProgressText("Running FTP. Check output for errors");
  FtpOutcome outcome{-1, {}};
  if (written) {
    // Cancel in the progress window stops the transfer.
    const auto cancelled = [&state] {
      state.ui.DoEvents();
      return state.fCancel;
    };
    outcome.status =
        RunAndWaitUnless(FtpProgramPath(state), {"-n", "-i", "-v", std::string("-s:") + FtpScript::kFileName},
                         run.script->Dir(), run.script->ErrorPath(), cancelled);
    if (outcome.status == kRunStopped) outcome.status = FtpOutcome::kCancelled;
  }
  if (outcome.status > 0) ReadWholeFile(run.script->ErrorPath(), outcome.errors);
  if (!run.script->Remove() && outcome.status == 0) outcome.status = FtpOutcome::kScriptNotRemoved;
  return outcome;
}

// Nothing the FTP program did not confirm counts as installed: every object of the run gets
// back the date it had before.
void TakeBackFtpStamps(AppState& state, const InstallRun& run) {
  for (auto stamp = run.ftpStamps.rbegin(); stamp != run.ftpStamps.rend(); ++stamp) {
    const auto obj = GetObj(state, stamp->RefName);
    if (obj.IsStored()) (stamp->refresh ? obj->Updated : obj->Uploaded) = stamp->previous;
  }
}

// The one message an FTP run ends with, empty when it succeeded or was cancelled. The
// error lines are joined into one line, so the message stays one line of a console.
std::string FtpFailureMessage(const AppState& state, const FtpOutcome& outcome) {
  if (outcome.status == 0 || outcome.status == FtpOutcome::kCancelled) return {};
  if (outcome.status == -1 || outcome.status == FtpOutcome::kScriptNotRemoved)
    return "Could not run ftp: " + state.ProgramOptions.FtpProgram;
  std::string lines;
  std::size_t count = 0;
  std::size_t start = 0;
  while (start < outcome.errors.size() && count < kFtpErrorLinesShown) {
    std::size_t end = outcome.errors.find('\n', start);
    if (end == std::string::npos) end = outcome.errors.size();
    std::string line = outcome.errors.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) {
      lines += (count++ == 0 ? "" : "; ") + line;
    }
    start = end + 1;
  }
  std::string message = "FTP failed (exit status " + std::to_string(outcome.status) +
                        "); the objects of this installation keep their previous dates";
  return lines.empty() ? message + "." : message + ": " + lines;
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
  if (run.script) {
    const FtpOutcome outcome =
        state.fCancel ? FtpOutcome{FtpOutcome::kCancelled, {}} : RunFtpProgram(state, run);
    // A script that stayed behind after a successful run is reported, but the files went.
    if (outcome.status != 0 && outcome.status != FtpOutcome::kScriptNotRemoved) TakeBackFtpStamps(state, run);
    const std::string message = FtpFailureMessage(state, outcome);
    if (!message.empty()) ui.MessageBox(message);
  }
  run.script.reset();
  ui.SetBusy(false);
  ui.CloseProgress();
}

}  // namespace tessarin
