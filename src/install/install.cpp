#include "install/install.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "generate/generateobj.h"
#include "install/ftpwords.h"
#include "install/installpaths.h"
#include "model/siteops.h"
#include "model/textutil.h"
#include "model/treewalk.h"
#include "model/typetable.h"
#include "platform/filebytes.h"
#include "platform/filecopy.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace tessarin {
namespace {

// A step of the kind for the object, every other field empty.
InstallStep MakeStep(InstallStep::Kind kind, WebObj* obj = nullptr) {
  InstallStep step;
  step.kind = kind;
  step.obj = obj;
  return step;
}

namespace fs = std::filesystem;

constexpr const char* kFolderType = "Folder";
// The FTP program's error lines shown at most in the failure message.
constexpr std::size_t kFtpErrorLinesShown = 12;

}  // namespace

std::string FtpProgramPath(const AppState& state) {
  const std::string program = ToNativePath(state.ProgramOptions.FtpProgram);
  if (program.empty() || program.front() == '/') return program;
  std::error_code error;
  if (program.find('/') == std::string::npos) {
    const std::string besideUs = state.BinPath + "/" + program;
    return fs::is_regular_file(besideUs, error) ? besideUs : program;
  }
  return fs::absolute(program, error).string();
}

namespace {

// Why a site setting cannot go into an FTP script, for the message; empty when all can.
std::string UnsafeFtpSetting(const SiteSettings& site) {
  if (!IsPasswordScriptSafe(site.Password)) return "the password holds a line break or a NUL byte.";
  const std::pair<const std::string*, const char*> settings[] = {
      {&site.Machine, "machine"},
      {&site.Username, "user name"},
      {&site.SrcDir, "source directory"},
      {&site.TargetDir, "target directory"},
  };
  for (const auto& [value, name] : settings) {
    if (!IsScriptSafe(*value))
      return std::string("the ") + name + " holds a line break, another control character or a double quote.";
  }
  return {};
}

// FTP clients take a local name that begins with "|" as a command to run and "-" as their
// own input, and the installer's local names all begin with the source directory.
bool IsAbsoluteSource(const std::string& srcDir) { return ToNativePath(srcDir).rfind('/', 0) == 0; }

// The size of a local file for the results, 0 when it cannot be read.
long long LocalSize(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<long long>(size);
}

void WriteScriptLine(InstallRun& run, const std::string& line) {
  run.script->WriteLine(line);
  ++run.scriptLines;
}

void TransferByFtp(AppState& state, const InstallPlan& plan, const InstallStep& step, InstallRun& run) {
  UiServices& ui = state.ui;
  WebObj& obj = *step.obj;
  const std::string local = plan.Local(step);
  const std::string target = plan.Target(step);
  if (plan.refresh) {
    // The local file is kept as ".bak" before the fetched one replaces it.
    std::error_code error;
    const std::string root = ToNativePath(state.SiteOptions.SrcDir);
    if (fs::is_regular_file(local, error) && !CopyFileBeneath(local, root, step.name + ".bak")) {
      ui.MessageBox("Could not Copy " + local + " to " + local + ".bak");
      return;
    }
  }
  const std::string mode = FtpModeLine(step.binary);
  WriteScriptLine(run, mode);
  PendingPut command{0, target, 0, FileResult::Kind::Uploaded, PendingPut::Confirm::None, false};
  if (!plan.refresh) {
    WriteScriptLine(run, step.folder ? FtpMkdirLine(target) : FtpPutLine(local, target));
    command.confirm = step.folder ? PendingPut::Confirm::Made : PendingPut::Confirm::Sent;
    command.listed = !step.folder;
    if (!step.folder) command.bytes = LocalSize(local);
  } else {
    WriteScriptLine(run, step.folder ? FtpMgetLine(target, local) : FtpGetLine(target, local));
    // A fetch of a whole folder confirms each file it got, never itself.
    if (!step.folder) command.confirm = PendingPut::Confirm::Got;
  }
  command.line = run.scriptLines;
  DateTime& stamp = plan.refresh ? obj.Updated : obj.Uploaded;
  run.ftpStamps.push_back({obj.RefName, plan.refresh, stamp, run.ftpPuts.size()});
  run.ftpPuts.push_back(std::move(command));
  stamp = state.Now();
  ui.ProgressText("Adding " + mode + " " + obj.Filename);
}

// Copies into the target directory, or for a refresh back over the local file (kept as
// ".bak"); no write leaves the directory it is meant for.
bool CopyInto(const InstallPlan& plan, const InstallStep& step, const std::string& local,
              const std::string& target, InstallRun& run) {
  if (plan.refresh)
    return run.sourceCopier->Copy(local, step.name + ".bak") && run.sourceCopier->Copy(target, step.name);
  if (step.folder) return run.targetCopier->MakeDir(step.name);
  return run.targetCopier->Copy(local, step.name);
}

void TransferByCopy(AppState& state, const InstallPlan& plan, const InstallStep& step, InstallRun& run) {
  const bool file = !plan.refresh && !step.folder;
  const std::string local = plan.Local(step);
  const std::string target = plan.Target(step);
  if (!CopyInto(plan, step, local, target, run)) {
    state.ui.MessageBox("Could not Copy " + local + " to " + target);
    if (file) run.results.files.push_back({FileResult::Kind::Failed, target, 0, "could not copy " + local});
    return;
  }
  if (file) {
    const long long bytes = LocalSize(local);
    run.results.files.push_back({FileResult::Kind::Uploaded, target, bytes, {}});
    run.progress.Arrived(target, bytes);
  }
  (plan.refresh ? step.obj->Updated : step.obj->Uploaded) = state.Now();
  state.ui.ProgressText("Copied: " + step.obj->Filename);
  run.progress.Show(state.ui);
}

// The files a copy hands over and their bytes, for the progress window.
void StartCopyProgress(const InstallPlan& plan, InstallRun& run) {
  std::size_t files = 0;
  long long bytes = 0;
  for (const InstallStep& step : plan.steps) {
    if (step.kind != InstallStep::Kind::Transfer || step.folder) continue;
    ++files;
    bytes += LocalSize(plan.Local(step));
  }
  run.progress.Start(files, bytes);
}

}  // namespace

std::vector<InstallTransfer> InstallPlan::Transfers() const {
  std::vector<InstallTransfer> transfers;
  for (const InstallStep& step : steps) {
    if (step.kind == InstallStep::Kind::Transfer) transfers.push_back({step.obj->RefName, Target(step)});
  }
  return transfers;
}

std::string InstallPlan::Local(const InstallStep& step) const { return srcDir + "/" + step.name; }

std::string InstallPlan::Target(const InstallStep& step) const { return targetDir + "/" + step.name; }

InstallPlan StartPlan(const AppState& state, bool refresh) { return StartPlan(state.SiteOptions, refresh); }

InstallPlan StartPlan(const SiteSettings& site, bool refresh) {
  InstallPlan plan;
  plan.refresh = refresh;
  plan.ftp = site.fFtp;
  if (!site.fFtp) {
    if (site.TargetDir.empty()) {
      plan.refused = true;
      plan.message = "Cannot install by copying: no target directory is set.";
    }
    return plan;
  }
  const std::string unsafe = UnsafeFtpSetting(site);
  if (!unsafe.empty()) {
    plan.refused = true;
    plan.message = "Cannot install by FTP: " + unsafe;
  } else if (!IsAbsoluteSource(site.SrcDir)) {
    plan.refused = true;
    plan.message = "Cannot install by FTP: the source directory must be an absolute path.";
  }
  return plan;
}

InstallPlanner::InstallPlanner(AppState& state, InstallPlan& plan)
    : state_(state), plan_(plan), stamps_(state.Now()), generation_(state, stamps_) {
  plan_.srcDir = ToNativePath(state.SiteOptions.SrcDir);
  plan_.targetDir = ToNativePath(state.SiteOptions.TargetDir);
}

void InstallPlanner::Expect(std::size_t objects) {
  // A transfer and a Yield each, and with automatic generation a generation too.
  const std::size_t perObject = state_.ProgramOptions.fAutoGenerate ? 3 : 2;
  plan_.steps.reserve(plan_.steps.size() + objects * perObject);
}

void InstallPlanner::Add(WebObj& obj) {
  if (plan_.refused || !decided_.insert(&obj).second) return;
  // The parents first, each after its own parents, so that a folder exists before the
  // files inside it.
  WalkTree(
      state_, obj, TreeLinks::Parents,
      [this](WebObj& reached, int depth) {
        if (depth == 0) return TreeStep::Descend;
        return decided_.insert(&reached).second ? TreeStep::Descend : TreeStep::Skip;
      },
      [this](WebObj& done, int) { Decide(done); }, kNoLoop);
}

void InstallPlanner::Yield() { plan_.steps.push_back(MakeStep(InstallStep::Kind::Yield)); }

void InstallPlanner::Abort() { plan_.steps.push_back(MakeStep(InstallStep::Kind::Abort)); }

void InstallPlanner::Refuse(WebObj& obj, std::string message) {
  InstallStep step = MakeStep(InstallStep::Kind::Refuse, &obj);
  step.message = std::move(message);
  plan_.steps.push_back(std::move(step));
}

void InstallPlanner::Decide(WebObj& obj) {
  if (plan_.refused) return;
  if (obj.ReGenerate(state_, stamps_) && state_.ProgramOptions.fAutoGenerate) {
    std::vector<GenerationStep> generation;
    generation_.Add(obj, generation);
    for (const GenerationStep& due : generation) {
      InstallStep step = MakeStep(InstallStep::Kind::Generate, due.obj);
      step.generation = due.kind;
      step.message = due.reason;
      plan_.steps.push_back(std::move(step));
    }
  }
  if (obj.ReInstall(state_, stamps_) || resend_.count(&obj) != 0) DecideTransfer(obj);
}

void InstallPlanner::DecideTransfer(WebObj& obj) {
  const auto type = GetType(state_.TypeTable, obj.ObjType);
  if (!type->fInstall || obj.Filename.empty()) {
    plan_.steps.push_back(MakeStep(InstallStep::Kind::Stamp, &obj));
    stamps_.Upload(obj);
    return;
  }
  const std::string name = InstalledName(obj, *type);
  if (!StaysInside(name)) {
    Refuse(obj,
           obj.RefName + ": the file name " + name + " leads outside the target directory. Not installed.");
    return;
  }
  InstallStep step = MakeStep(InstallStep::Kind::Transfer, &obj);
  step.name = ToNativePath(name);
  step.folder = obj.ObjType == kFolderType;
  step.binary = type->fBinary;
  if (plan_.ftp) {
    if (!IsScriptSafe(plan_.Local(step)) || !IsScriptSafe(plan_.Target(step))) {
      Refuse(obj, obj.RefName +
                      ": the file name holds a line break, another control character or a double quote, "
                      "which an FTP script cannot carry. Not installed.");
      return;
    }
  } else if (plan_.srcDir == plan_.targetDir) {
    step.kind = InstallStep::Kind::Same;
    plan_.steps.push_back(std::move(step));
    return;
  }
  plan_.steps.push_back(std::move(step));
  if (!plan_.refresh) stamps_.Upload(obj);
}

void ReportRefusals(AppState& state, const InstallPlan& plan) {
  if (plan.refused) state.ui.MessageBox(plan.message, MsgStyle::Critical);
  for (const InstallStep& step : plan.steps) {
    if (step.kind == InstallStep::Kind::Refuse) state.ui.MessageBox(step.message, MsgStyle::Exclamation);
  }
}

InstallRun BeginInstall(AppState& state, const InstallPlan& plan, std::unique_ptr<TokenReplacer> replacer,
                        const std::string& caption) {
  InstallRun run;
  run.started = std::chrono::steady_clock::now();
  run.replacer = std::move(replacer);
  state.fCancel = false;
  UiServices& ui = state.ui;
  ui.SetBusy(true);
  ui.ShowProgress(caption, state.fCancel);
  if (!plan.refused)
    run.sourceCopier = std::make_unique<BeneathCopier>(ToNativePath(state.SiteOptions.SrcDir));
  if (!plan.ftp) {
    if (plan.refused) {
      ui.MessageBox(plan.message, MsgStyle::Critical);
      run.ended = true;
    } else {
      ui.ProgressText("Copying Files");
      if (!plan.refresh) StartCopyProgress(plan, run);
      const std::string target = ToNativePath(state.SiteOptions.TargetDir);
      // A target folder that is not there yet is made, with its parents; one that cannot
      // be made fails each copy, which says so.
      std::error_code error;
      if (!plan.refresh) fs::create_directories(target, error);
      run.targetCopier = std::make_unique<BeneathCopier>(target);
    }
    return run;
  }
  ui.ProgressText("Creating FTP List");
  if (plan.refused) {
    ui.MessageBox(plan.message, MsgStyle::Critical);
    run.ended = true;
    return run;
  }
  // One command and one stamp for each transfer.
  const auto transfers = static_cast<std::size_t>(
      std::count_if(plan.steps.begin(), plan.steps.end(),
                    [](const InstallStep& step) { return step.kind == InstallStep::Kind::Transfer; }));
  run.ftpPuts.reserve(transfers);
  run.ftpStamps.reserve(transfers);
  run.script = FtpScript::Create();
  if (!run.script) {
    ui.MessageBox("Error Opening FTP File", MsgStyle::Critical);
    run.ended = true;
    return run;
  }
  const SiteSettings& site = state.SiteOptions;
  WriteScriptLine(run, FtpOpenLine(site.Machine));
  WriteScriptLine(run, FtpUserLine(site.Username, site.Password));
  return run;
}

bool CarryOut(AppState& state, const InstallPlan& plan, std::size_t stepIndex, InstallRun& run) {
  if (run.ended) return false;
  const InstallStep& step = plan.steps[stepIndex];
  switch (step.kind) {
    case InstallStep::Kind::Generate:
      // The page joins the run's one flush instead of flushing on its own.
      if (!CarryOut(state, GenerationStep{step.generation, step.obj, step.message}, *run.replacer,
                    AtomicFile::Commits::InBatch))
        run.notGenerated.insert(step.obj);
      run.sourceCopier->Wrote();
      return true;
    case InstallStep::Kind::Refuse:
      state.ui.MessageBox(step.message, MsgStyle::Exclamation);
      return true;
    case InstallStep::Kind::Stamp:
      step.obj->Uploaded = state.Now();
      return true;
    case InstallStep::Kind::Same:
      state.ui.ProgressText("Source and Dest are the same. Skipping");
      return true;
    case InstallStep::Kind::Transfer: {
      // A page that could not be made is not published in its old form.
      if (run.notGenerated.count(step.obj) != 0) return true;
      if (plan.ftp) {
        TransferByFtp(state, plan, step, run);
      } else {
        TransferByCopy(state, plan, step, run);
      }
      return true;
    }
    case InstallStep::Kind::Yield:
      state.ui.DoEvents();
      return !state.fCancel;
    case InstallStep::Kind::Abort:
      run.script.reset();
      run.ended = true;
      return false;
  }
  return false;
}

namespace {

struct FtpOutcome {
  static constexpr int kCancelled = -2;
  int status;                    // the FTP program's exit status, -1 when it could not run, or a k constant
  std::vector<bool> confirmed;   // for each command, whether a line of its standard output confirmed it
  std::string errors;            // what the FTP program wrote to its error output, but the notice below
  bool sentUnencrypted = false;  // it said the password went over a connection without TLS
};

// Takes the FTP program's notice of an unencrypted login out of its error lines.
void TakeUnencryptedNotice(FtpOutcome& outcome) {
  const std::string line = std::string(kFtpSentUnencryptedLine) + "\n";
  const std::size_t at = outcome.errors.find(line);
  if (at == std::string::npos || (at > 0 && outcome.errors[at - 1] != '\n')) return;
  outcome.errors.erase(at, line.size());
  outcome.sentUnencrypted = true;
}

// Follows the FTP program's confirmations as it prints them, for the progress window and
// for settling the commands once it ended; the output is never held whole.
class ArrivalWatch {
 public:
  explicit ArrivalWatch(InstallRun& run)
      : run_(run), index_(run.ftpPuts), confirmed_(run.ftpPuts.size(), false) {
    std::size_t files = 0;
    long long bytes = 0;
    for (const PendingPut& put : run.ftpPuts) {
      if (!put.listed) continue;
      ++files;
      bytes += put.bytes;
    }
    run.progress.Start(files, bytes);
  }

  void Read(UiServices& ui, bool last) {
    for (std::string lines; !(lines = run_.script->NewOutputLines()).empty();) {
      for (const std::string& line : NonEmptyLines(lines)) {
        for (const std::size_t at : index_.Confirmed(line)) {
          const PendingPut& put = run_.ftpPuts[at];
          if (put.listed && !confirmed_[at]) run_.progress.Arrived(put.path, put.bytes);
          confirmed_[at] = true;
        }
      }
    }
    run_.progress.Show(ui, last);
  }

  std::vector<bool> TakeConfirmed() { return std::move(confirmed_); }

 private:
  InstallRun& run_;
  ConfirmationIndex index_;
  std::vector<bool> confirmed_;
};

FtpOutcome RunFtpProgram(AppState& state, InstallRun& run) {
  const bool written = run.script->Close();
  state.ui.ProgressText("Running FTP. Check output for errors");
  FtpOutcome outcome{-1, {}, {}, false};
  if (written) {
    ArrivalWatch arrivals(run);
    // Cancel in the progress window stops the transfer.
    const auto cancelled = [&state, &arrivals] {
      arrivals.Read(state.ui, false);
      state.ui.DoEvents();
      return state.fCancel;
    };
    outcome.status =
        RunAndWaitUnless(FtpProgramPath(state),
                         {"-n", "-i", "-v", std::string("-s:") + FtpScript::kProgramPath}, "", "", cancelled,
                         {{run.script->Fd(), FtpScript::kProgramFd},
                          {run.script->ErrorFd(), STDERR_FILENO},
                          {run.script->OutputFd(), STDOUT_FILENO}});
    if (outcome.status == kRunStopped) outcome.status = FtpOutcome::kCancelled;
    arrivals.Read(state.ui, true);
    if (outcome.status != -1) outcome.confirmed = arrivals.TakeConfirmed();
  }
  if (outcome.status != -1) outcome.errors = run.script->Errors();
  TakeUnencryptedNotice(outcome);
  return outcome;
}

// What the FTP program did not confirm does not count as installed: each such object of the
// run gets back the date it had before.
void TakeBackFtpStamps(AppState& state, const InstallRun& run, const std::vector<bool>& arrived) {
  std::for_each(run.ftpStamps.rbegin(), run.ftpStamps.rend(), [&](const FtpStamp& stamp) {
    if (arrived[stamp.command]) return;
    const auto obj = GetObj(state, stamp.RefName);
    if (obj.IsStored()) (stamp.refresh ? obj->Updated : obj->Uploaded) = stamp.previous;
  });
}

// The one message an FTP run ends with, empty when it succeeded or was cancelled. The
// error lines are joined into one line, so the message stays one line of a console.
std::string FtpFailureMessage(const AppState& state, const FtpOutcome& outcome) {
  if (outcome.status == 0 || outcome.status == FtpOutcome::kCancelled) return {};
  if (outcome.status == -1) return "Could not run ftp: " + state.ProgramOptions.FtpProgram;
  std::string lines;
  std::size_t count = 0;
  for (const std::string& line : NonEmptyLines(outcome.errors)) {
    if (count == kFtpErrorLinesShown) break;
    lines += (count++ == 0 ? "" : "; ") + line;
  }
  std::string message = "FTP failed (exit status " + std::to_string(outcome.status) +
                        "); the objects it did not confirm keep their previous dates";
  return lines.empty() ? message + "." : message + ": " + lines;
}

}  // namespace

void FinishInstall(AppState& state, InstallRun& run) {
  UiServices& ui = state.ui;
  // The copies are flushed to the disk together; one that fails to get there is reported.
  for (const auto& [copier, dir] : {std::pair{run.sourceCopier.get(), &state.SiteOptions.SrcDir},
                                    std::pair{run.targetCopier.get(), &state.SiteOptions.TargetDir}}) {
    if (copier != nullptr && !copier->Finish())
      ui.MessageBox("Could not Copy Files to " + ToNativePath(*dir));
  }
  if (run.script) {
    const FtpOutcome outcome =
        state.fCancel ? FtpOutcome{FtpOutcome::kCancelled, {}, {}, false} : RunFtpProgram(state, run);
    const std::string message = FtpFailureMessage(state, outcome);
    const std::vector<bool> arrived =
        SettleConfirmedPuts(std::move(run.ftpPuts), outcome.status, outcome.confirmed, outcome.errors,
                            outcome.status == FtpOutcome::kCancelled ? "cancelled" : message, run.results);
    TakeBackFtpStamps(state, run, arrived);
    if (!message.empty()) ui.MessageBox(message);
    if (outcome.sentUnencrypted) ui.Notice(kSentUnencryptedMessage);
  } else {
    run.progress.Show(ui, true);
  }
  run.results.took = std::chrono::steady_clock::now() - run.started;
  run.script.reset();
  ui.SetBusy(false);
  ui.CloseProgress();
}

}  // namespace tessarin
