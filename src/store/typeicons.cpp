/*
 * Checks the icons of file types and turns the user's pick in the file dialog into a name to
 * store. Each check builds a path under appPath and tests the file there. Problems come back as a
 * Refusal for the caller to show; nothing is shown or changed here.
 */
#include "store/typeicons.h"

#include <sys/stat.h>

#include "store/bmpfile.h"

namespace tessarin {
namespace {

constexpr const char* kDefaultIcon = "Default.bmp";

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// The regular-file test comes first, so a directory never reaches IsBmpFile.
bool IsPicture(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && IsBmpFile(path);
}

// The chosen path's last part: the dialog gives native paths, the stored form backslashes.
std::string BaseName(const std::string& path) {
  // Both "C:\icons\a.bmp" and "/home/u/a.bmp" give "a.bmp"; a path ending in a separator gives an
  // empty name.
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string IconPath(const std::string& appPath, const std::string& iconFile) {
  return appPath + "/" + iconFile;
}

std::optional<Refusal> CheckDefaultIcon(const std::string& appPath) {
  const std::string path = IconPath(appPath, kDefaultIcon);
  if (!Exists(path)) {
    return Refusal{"The file " + path + " is missing. You will need to re-install this to edit the types",
                   MsgStyle::Critical};
  }
  if (!IsPicture(path)) {
    return Refusal{"Could not load the file " + path +
                       ". It may be corrupt. You will need to re-install this to edit the types",
                   MsgStyle::Critical};
  }
  return std::nullopt;
}

std::optional<Refusal> CheckTypeIcon(const std::string& appPath, const std::string& iconFile) {
  if (!iconFile.empty() && IsPicture(IconPath(appPath, iconFile))) return std::nullopt;
  return Refusal{"Could not find " + iconFile, MsgStyle::Plain};
}

IconChoice ChooseIcon(const std::string& appPath, const std::string& chosenPath) {
  const std::string name = BaseName(chosenPath);
  const std::string inAppPath = IconPath(appPath, name);
  // From here on the file tested is the one in appPath with the chosen name, not the chosen path
  // itself. Existence is tested first so that the two failures get different messages.
  if (!Exists(inAppPath)) {
    return {"default.bmp", false,
            Refusal{"Icons must be in the same directory as the executable. This icon is not in " + appPath,
                    MsgStyle::Exclamation}};
  }
  if (!IsPicture(inAppPath))
    return {"", false, Refusal{chosenPath + " is not a valid icon file", MsgStyle::Plain}};
  return {name, true, std::nullopt};
}

}  // namespace tessarin
