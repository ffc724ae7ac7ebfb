#pragma once

#include <string>

#include "model/appstate.h"

namespace tessarin {

// The program options of a fresh installation in the directory appPath.
ProgramSettings DefaultProgramOptions(const std::string& appPath);

// Fills ProgramOptions from OptionsFile; when the file cannot be read, shows one warning
// and takes every default, also for the items already read.
void LoadOptions(AppState& state);

// Writes ProgramOptions to OptionsFile without ever losing the old file on failure; false
// (after the warning) when it could not be written.
bool SaveOptions(AppState& state);

}  // namespace tessarin
