#include "store/sitefilename.h"

#include <filesystem>

namespace tessarin {

std::string WithSiteExtension(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const std::size_t dot = name.rfind('.');
  if (name.empty() || (dot != std::string::npos && dot > 0 && dot + 1 < name.size())) return path;
  // "name." has an empty extension: the dot is kept and the extension written after it.
  return path + (name.back() == '.' && name.size() > 1 ? "site" : ".site");
}

std::string SiteFolder(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

}  // namespace tessarin
