#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "generate/generationplan.h"
#include "generate/tokenreplacer.h"
#include "install/ftpscript.h"
#include "install/installresults.h"
#include "install/transferprogress.h"
#include "model/appstate.h"
#include "model/plannedstamps.h"
#include "model/webobj.h"
#include "platform/filecopy.h"

namespace tessarin {

// Installation plans what it will do, then does it. InstallPlanner decides, object by
// object (each after its parents), what the command will do and changes nothing; a dry run
// shows the plan, a real run carries it out in three stages: BeginInstall opens the
// progress window and, for FTP, starts the script; CarryOut performs each step;
// FinishInstall runs the FTP program on the script and closes the window.

// One object handed to the target, or that would be: its RefName and its path at the
// target (native when copying, the remote path for FTP).
struct InstallTransfer {
  std::string RefName;
  std::string TargetPath;

  bool operator==(const InstallTransfer&) const = default;
};

// One step of an installation. Its paths are those of `name` beneath the plan's directories.
struct InstallStep {
  enum class Kind {
    Generate,  // automatic generation of a due object (a step of generation's plan)
    Refuse,    // the object cannot be installed: `message` says why
    Stamp,     // a type that is not installed, or no file: Uploaded only
    Same,      // copying onto itself: skipped
    Transfer,  // copy, or the object's FTP lines
    Yield,     // one selected object is done: let pending events run, stop on Cancel
    Abort,     // a selected name matches no object: the command ends, running no FTP program
  };
  Kind kind;
  WebObj* obj = nullptr;
  GenerationStep::Kind generation = GenerationStep::Kind::Yield;  // for Generate, its reason in `message`
  std::string message;                                            // for Refuse
  std::string name;  // the installed name, native: the target relative to TargetDir
  bool folder = false;
  bool binary = false;
};

// What one installation command will do.
struct InstallPlan {
  bool refused = false;  // the settings ruled the installation out: `message` says why
  std::string message;
  bool ftp = false;
  bool refresh = false;
  std::string srcDir;     // native
  std::string targetDir;  // native when copying, the remote folder for FTP
  std::vector<InstallStep> steps;

  // The transfers it makes, in order.
  std::vector<InstallTransfer> Transfers() const;
  // A step's file in the source directory, and at the target.
  std::string Local(const InstallStep& step) const;
  std::string Target(const InstallStep& step) const;
};

// Decides the steps of installing (refresh false) or fetching back (refresh true) objects:
// each object after its parents, generated first when it is due and automatic generation
// is on, transferred when ReInstall finds it due. Decisions see the stamps the steps before
// them will set. Within one planner each object is decided once, and a link back up the
// current branch of parents is not followed.
class InstallPlanner {
 public:
  InstallPlanner(AppState& state, InstallPlan& plan);

  // Makes room for the steps of `objects` objects added one by one, each with a Yield.
  void Expect(std::size_t objects);
  void Add(WebObj& obj);
  // Marks an object to be installed again whatever its stamps say (its file at the target is
  // missing or differs); call before the object is added.
  void Resend(const WebObj& obj) { resend_.insert(&obj); }
  void Yield();
  void Abort();
  // Generated later than Uploaded, with the stamps of the steps planned so far.
  bool GeneratedSinceUpload(const WebObj& obj) const {
    return stamps_.Generated(obj) > stamps_.Uploaded(obj);
  }

 private:
  void Decide(WebObj& obj);
  void DecideTransfer(WebObj& obj);
  void Refuse(WebObj& obj, std::string message);

  AppState& state_;
  InstallPlan& plan_;
  PlannedStamps stamps_;
  GenerationPlanner generation_;
  std::unordered_set<const WebObj*> decided_;
  std::unordered_set<const WebObj*> resend_;
};

// Starts a plan: for FTP the site settings are checked first (a setting the script
// cannot carry refuses the whole installation), copying needs a target directory.
InstallPlan StartPlan(const AppState& state, bool refresh);
InstallPlan StartPlan(const SiteSettings& site, bool refresh);

// A date an FTP run stamped on an object before the FTP program ran, with the value it
// replaced: the stamp stands only once the program has confirmed the object's transfer.
struct FtpStamp {
  std::string RefName;
  bool refresh = false;  // Updated was stamped, else Uploaded
  DateTime previous;
  std::size_t command = 0;  // the object's transfer among the run's ftpPuts
};

// One installation being carried out, from BeginInstall to FinishInstall.
struct InstallRun {
  std::unique_ptr<FtpScript> script;               // FTP only; dropping it forgets the script
  std::unique_ptr<BeneathCopier> sourceCopier;     // writes below the source directory
  std::unique_ptr<BeneathCopier> targetCopier;     // copying only: writes below the target directory
  std::unique_ptr<TokenReplacer> replacer;         // for automatic generation, one per command
  bool ended = false;                              // the script could not be made, or the run stopped
  std::unordered_set<const WebObj*> notGenerated;  // due objects whose generation failed
  std::vector<FtpStamp> ftpStamps;                 // FTP only, in the order stamped
  int scriptLines = 0;                             // FTP only: the lines written so far
  std::vector<PendingPut> ftpPuts;                 // FTP only: the transfers of the script, folders too
  InstallResults results;                          // what became of each file, once finished
  TransferProgress progress;                       // the files handed over so far, as they arrive
  std::chrono::steady_clock::time_point started;
};

// Where the FTP program is found. It runs in the script's directory, so a relative path is
// settled first: a bare name beside the executables, anything else against the current
// directory.
std::string FtpProgramPath(const AppState& state);

inline constexpr const char* kInstallCaption = "Tessarin - Installing";
inline constexpr const char* kRefreshCaption = "Tessarin - Refreshing Files";

// Shows what a dry run of the plan says besides its transfers: the refusal of the whole
// installation, or of single objects, in order.
void ReportRefusals(AppState& state, const InstallPlan& plan);

// Clears fCancel, shows the busy pointer and the progress window, reports a refused plan,
// and for FTP creates the script with its login lines.
InstallRun BeginInstall(AppState& state, const InstallPlan& plan, std::unique_ptr<TokenReplacer> replacer,
                        const std::string& caption = kInstallCaption);

// Performs the plan's steps in order, one per call; false when a Yield finds Cancel pressed.
// Copies and the pages of automatic generation are put in place without a flush each:
// FinishInstall flushes them together.
bool CarryOut(AppState& state, const InstallPlan& plan, std::size_t stepIndex, InstallRun& run);

// Flushes the files the run wrote to the disk, runs the FTP program on the script unless the
// run was cancelled (the progress window showing the files as they arrive, its Cancel
// stopping the program after the transfers in flight), deletes the script, and restores the
// pointer and closes the progress window. An object whose transfer the FTP program did not
// confirm gets its previous date back: all of them when the run was cancelled before the
// program ran, or the program could not run, or ended with a non-zero status without
// confirming single transfers. A failure is shown in one message with the error output of
// the FTP program. The run's results then say what became of each file.
void FinishInstall(AppState& state, InstallRun& run);

}  // namespace tessarin
