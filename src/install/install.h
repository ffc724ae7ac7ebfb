#pragma once

#include <memory>
#include <string>
#include <vector>

#include "generate/tokenreplacer.h"
#include "install/ftpscript.h"
#include "model/appstate.h"
#include "model/webobj.h"

namespace tessarin {

// Installation in three stages: BeginInstall opens the progress window and, for FTP,
// starts the script; InstallObj brings one object (after its parents) to the target or
// back from it; FinishInstall runs the FTP program on the script and closes the window.

// One object handed to the target, or in a dry run one that would be: its RefName and its
// path at the target (native when copying, the remote path for FTP).
struct InstallTransfer {
  std::string RefName;
  std::string TargetPath;

  bool operator==(const InstallTransfer&) const = default;
};

// One installation, from BeginInstall to FinishInstall.
struct InstallRun {
  std::unique_ptr<FtpScript> script;        // FTP only; dropping it deletes the script
  std::unique_ptr<TokenReplacer> replacer;  // for automatic generation, one per command
  bool refused = false;                     // the settings ruled the installation out; nothing is added
  bool dryRun = false;                      // decide and record only: no file, script, program or window
  std::vector<InstallTransfer> transfers;
  int failed = 0;                     // objects that were due but could not be handed over
  std::vector<std::string> visiting;  // objects whose parents are being installed
};

inline constexpr const char* kInstallCaption = "Tessarin - Installing";
inline constexpr const char* kRefreshCaption = "Tessarin - Refreshing Files";

// Clears fCancel, shows the busy pointer and the progress window, and for FTP creates the
// script with its login lines. Site settings that a script cannot carry, or copying with
// no target directory, refuse the whole installation with a message.
InstallRun BeginInstall(AppState& state, const std::string& caption = kInstallCaption);

// A run that makes the same decisions but writes, runs and shows nothing: InstallObj only
// records what it would transfer and stamps the dates it would stamp. Whoever starts it
// puts the dates back afterwards.
InstallRun BeginDryRun(AppState& state);

// Installs (refresh false) or fetches back (refresh true) the object when it is due,
// after its parents, generating it first when it is due and automatic generation is on.
void InstallObj(AppState& state, WebObj& obj, InstallRun& run, bool refresh);

// Runs the FTP program on the script unless the run was cancelled, deletes the script,
// and restores the pointer and closes the progress window.
void FinishInstall(AppState& state, InstallRun& run);

}  // namespace tessarin
