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
// Both install commands give what became of each file.
InstallResults InstallObjectCmd(AppState& state, const std::vector<std::string>& refs);

// Installs every object generated since its last installation, in site order.
InstallResults InstallAllCmd(AppState& state);

// Carries out an install plan made beforehand (Check Server's) and marks the site changed.
InstallResults InstallPlannedCmd(AppState& state, const InstallPlan& plan);

// Fetch the installed files back over the local ones, keeping each local file as ".bak",
// after the user agreed to the warning. No menu entry of the program reaches them.
void RefreshObjectCmd(AppState& state, const std::vector<std::string>& refs);
void RefreshAllCmd(AppState& state);

// The plans of Install Object and Install All; nothing is changed, written or run.
InstallPlan MakeInstallObjectPlan(AppState& state, const std::vector<std::string>& refs);
InstallPlan MakeInstallAllPlan(AppState& state);

// What Install Object and Install All would transfer, in order, with every date and flag
// left as it was and nothing written or run; refusals are shown as the command would.
std::vector<InstallTransfer> PlanInstallObject(AppState& state, const std::vector<std::string>& refs);
std::vector<InstallTransfer> PlanInstallAll(AppState& state);

}  // namespace tessarin
