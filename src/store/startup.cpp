/*
 * Finds the program's directories from the running executable and sets up the first state.
 * InitProgramState has to run before LoadProgramFiles, because LoadTypes looks for icons under
 * AppPath.
 */
#include "store/startup.h"

#include <filesystem>

#include "store/optionsfile.h"
#include "store/typesfile.h"

namespace tessarin {

std::string ExecutableDir() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path().string() : exe.parent_path().string();
}

std::string ProgramFilesDir(const std::string& binDir) {
  // The ".." is resolved as text, so /opt/t/bin gives /opt/t/share/tessarin.
  const std::filesystem::path installed =
      (std::filesystem::path(binDir) / "../share/tessarin").lexically_normal();
  std::error_code error;
  // With the error argument a failed check counts as no directory, so binDir is returned.
  return std::filesystem::is_directory(installed, error) ? installed.string() : binDir;
}

void InitProgramState(AppState& state, const std::string& binDir) {
  state.BinPath = binDir;
  state.AppPath = ProgramFilesDir(binDir);
  state.ProgramOptions.fAutoGenerate = true;
  state.ProgramOptions.fGenerateChildren = true;
  state.OptionsFile = state.AppPath + "/tessarin.ini";
  state.SiteOptions.SrcDir.clear();
  state.fSiteChanged = false;
}

void LoadProgramFiles(AppState& state) {
  LoadOptions(state);
  LoadTypes(state);
}

}  // namespace tessarin
