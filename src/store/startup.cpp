/*
 * Works out where the program, its shipped files and the user's settings lie, and fills the
 * application state from that. InitProgramState has to run before LoadProgramFiles, which works
 * with the paths it sets. The lookups fall back to another folder or an empty string when a place
 * cannot be found.
 */
#include "store/startup.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/atomicfile.h"
#include "platform/filebytes.h"
#include "store/optionsfile.h"
#include "store/typesfile.h"

namespace tessarin {

std::string ExecutableDir() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path().string() : exe.parent_path().string();
}

std::string ProgramFilesDir(const std::string& binDir) {
  // The path is normalised as text: /usr/bin gives /usr/share/tessarin, without the "..".
  const std::filesystem::path installed =
      (std::filesystem::path(binDir) / "../share/tessarin").lexically_normal();
  std::error_code error;
  return std::filesystem::is_directory(installed, error) ? installed.string() : binDir;
}

std::string UserSettingsDir() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative value is passed over like an unset one, so the settings folder never depends on the
  // current directory.
  if (config != nullptr && config[0] == '/') return std::string(config) + "/tessarin";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/tessarin";
  return {};
}

namespace {

// The user's options file, made from the installation's on the first start. A folder or
// file that cannot be made leaves the load to report the missing file.
std::string UserOptionsFile(const std::string& appPath) {
  const std::string dir = UserSettingsDir();
  if (dir.empty()) return appPath + "/tessarin.ini";
  const std::string file = dir + "/tessarin.ini";
  std::error_code error;
  if (std::filesystem::exists(file, error)) return file;
  std::string shipped;
  if (!ReadWholeFile(appPath + "/tessarin.ini", shipped)) return file;
  // Reached only while the options file is missing, so later starts leave the folder's mode alone.
  // Mode 0700 keeps the folder to its owner.
  std::filesystem::create_directories(dir, error);
  ::chmod(dir.c_str(), 0700);
  WriteWholeFile(file, shipped);
  return file;
}

}  // namespace

void InitProgramState(AppState& state, const std::string& binDir) {
  state.BinPath = binDir;
  state.AppPath = ProgramFilesDir(binDir);
  state.ProgramOptions.fAutoGenerate = true;
  state.ProgramOptions.fGenerateChildren = true;
  // Equal paths mean that no share folder was found, which is how a build tree is told from an
  // installation.
  state.OptionsFile =
      state.AppPath == binDir ? state.AppPath + "/tessarin.ini" : UserOptionsFile(state.AppPath);
  state.SiteOptions.SrcDir.clear();
  state.fSiteChanged = false;
}

void LoadProgramFiles(AppState& state) {
  // LoadTypes takes the file's path from the program options, so these come first.
  LoadOptions(state);
  LoadTypes(state);
}

}  // namespace tessarin
