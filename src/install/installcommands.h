#pragma once

#include <string>
#include <vector>

#include "install/install.h"
#include "model/appstate.h"

namespace tessarin {

// The installation commands, shared by the main window and the batch command. The selected
// objects come as their reference names in row order; empty names are skipped. Each
// command marks the site changed, except Refresh Object.

// Installs the selected objects (each after its parents). A name that matches no object
// ends the command there: no FTP program runs and a script already begun is deleted.
void InstallObjectCmd(AppState& state, const std::vector<std::string>& refs);

// What an installation handed over: files copied or put into the FTP script, and objects
// that were due but failed.
struct InstallCount {
  int installed = 0;
  int failed = 0;
};

// Installs every object generated since its last installation, in site order.
InstallCount InstallAllCmd(AppState& state);

// Fetch the installed files back over the local ones, keeping each local file as ".bak",
// after the user agreed to the warning. No menu entry of the program reaches them.
void RefreshObjectCmd(AppState& state, const std::vector<std::string>& refs);
void RefreshAllCmd(AppState& state);

// What Install Object and Install All would transfer, in order, with every date and flag
// left as it was and nothing written or run.
std::vector<InstallTransfer> PlanInstallObject(AppState& state, const std::vector<std::string>& refs);
std::vector<InstallTransfer> PlanInstallAll(AppState& state);

}  // namespace tessarin
