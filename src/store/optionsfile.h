#pragma once

#include <string>

#include "model/appstate.h"

namespace tessarin {

// The program options of a fresh installation: its types file among the program's files in
// appPath, its FTP adapter beside the executables in binPath.
ProgramSettings DefaultProgramOptions(const std::string& appPath, const std::string& binPath);

// Fills ProgramOptions from OptionsFile; when the file cannot be read, shows one warning
// and takes every default, also for the items already read.
void LoadOptions(AppState& state);

// Writes ProgramOptions to OptionsFile without ever losing the old file on failure; false
// (after the warning) when it could not be written.
bool SaveOptions(AppState& state);

}  // namespace tessarin
