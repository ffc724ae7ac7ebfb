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

void InitProgramState(AppState& state, const std::string& appPath) {
  state.AppPath = appPath;
  state.ProgramOptions.fAutoGenerate = true;
  state.ProgramOptions.fGenerateChildren = true;
  state.OptionsFile = appPath + "/tessarin.ini";
  state.SiteOptions.SrcDir.clear();
  state.fSiteChanged = false;
}

void LoadProgramFiles(AppState& state) {
  LoadOptions(state);
  LoadTypes(state);
}

}  // namespace tessarin
