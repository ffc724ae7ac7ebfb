#pragma once

#include <string>

#include "model/appstate.h"

namespace tessarin {

// The directory of the running executable, without a trailing separator.
std::string ExecutableDir();

// The program's first state: AppPath and the options file beside the executable, both
// generation flags on, no source directory, no unsaved changes.
void InitProgramState(AppState& state, const std::string& appPath);

// Loads the program options, then the types file they name.
void LoadProgramFiles(AppState& state);

}  // namespace tessarin
