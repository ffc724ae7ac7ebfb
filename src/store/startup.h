#pragma once

#include <string>

#include "model/appstate.h"

namespace tessarin {

// The directory of the running executable, without a trailing separator.
std::string ExecutableDir();

// Where the program's own files are for executables in binDir: an installation keeps them in
// binDir/../share/tessarin, a build tree beside the executables.
std::string ProgramFilesDir(const std::string& binDir);

// The folder of a user's own settings: $XDG_CONFIG_HOME/tessarin, else ~/.config/tessarin;
// empty when neither variable is set.
std::string UserSettingsDir();

// The program's first state for executables in binDir: BinPath, AppPath, both generation
// flags on, no source directory, no unsaved changes. A build tree keeps the options file
// among the program's files; an installation keeps it in the user's settings folder, made
// on the first start from the installation's own options file.
void InitProgramState(AppState& state, const std::string& binDir);

// Loads the program options, then the types file they name.
void LoadProgramFiles(AppState& state);

}  // namespace tessarin
