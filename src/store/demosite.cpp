/*
 * Finds the demo site and makes a working copy of it that can be edited. A site file already in
 * the working folder marks a finished copy, and nothing is then touched. Otherwise the demo's site
 * file is read into memory, the sources are copied, and the site file is written with the new
 * paths filled in. A failure gives an empty text and a message in `error`, and leaves whatever was
 * copied so far.
 */
#include "store/demosite.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/filebytes.h"
#include "platform/filecopy.h"

namespace tessarin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoSite = "demo.site";

bool IsDemo(const fs::path& dir) {
  std::error_code error;
  return fs::is_regular_file(dir / kDemoSite, error) && fs::is_directory(dir / "src", error);
}

// The site file's placeholders for the working copy's folders.
bool Fill(std::string& site, const std::string& placeholder, const std::string& value) {
  // Replaces the first occurrence only; a text without the placeholder counts as a failure.
  const std::size_t at = site.find(placeholder);
  if (at == std::string::npos) return false;
  site.replace(at, placeholder.size(), value);
  return true;
}

// A path the site file can hold in its quoted fields.
bool FitsSiteFile(const std::string& path) {
  for (const char c : path) {
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
    // negative and count as control characters.
    if (c == '"' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

}  // namespace

std::string FindDemo(const std::string& appPath, const std::string& binPath) {
  // The installed demo wins over the build tree's. With binPath "/w/build/bin" the second
  // candidate normalizes to "/w/examples/demo".
  for (const fs::path& dir : {fs::path(appPath) / "demo", fs::path(binPath) / "../../examples/demo"}) {
    if (IsDemo(dir)) return dir.lexically_normal().string();
  }
  return {};
}

std::string DemoWorkingFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return {};
  return (fs::path(home) / "Tessarin Demo").lexically_normal().string();
}

std::string MakeDemoCopy(const std::string& demoDir, const std::string& folder, std::string& error) {
  const fs::path root(folder);
  const std::string siteFile = (root / kDemoSite).string();
  std::error_code failure;
  if (fs::is_regular_file(siteFile, failure)) return siteFile;
  if (!FitsSiteFile(folder)) {
    error = "The folder " + folder + " holds a double quote or a control character.";
    return {};
  }
  std::string site;
  if (!ReadWholeFile((fs::path(demoDir) / kDemoSite).string(), site)) {
    error = "The demo site " + demoDir + " cannot be read.";
    return {};
  }
  fs::create_directories(root, failure);
  if (failure || !MakeDirBeneath(folder, "src") || !MakeDirBeneath(folder, "site")) {
    error = "The folder " + folder + " cannot be made.";
    return {};
  }
  const fs::path source = fs::path(demoDir) / "src";
  // The walk gives a folder before its contents, so each folder exists by the time its files are
  // copied. An error in the walk ends the loop and is reported by the check of `failure` after it.
  for (auto entry = fs::recursive_directory_iterator(source, failure);
       !failure && entry != fs::recursive_directory_iterator(); entry.increment(failure)) {
    const std::string relative = "src/" + fs::relative(entry->path(), source).string();
    const bool copied = entry->is_directory() ? MakeDirBeneath(folder, relative)
                                              : CopyFileBeneath(entry->path().string(), folder, relative);
    if (!copied) {
      error = "The demo file " + entry->path().string() + " cannot be copied to " + folder + ".";
      return {};
    }
  }
  if (failure || !Fill(site, "@TARGETDIR@", (root / "site").string()) ||
      !Fill(site, "@SRCDIR@", (root / "src").string())) {
    error = "The demo site " + demoDir + " cannot be read.";
    return {};
  }
  // The site file last: a copy that stopped half-way is made again next time.
  if (WriteWholeFile(siteFile, site) != 0) {
    error = "The site file " + siteFile + " cannot be written.";
    return {};
  }
  return siteFile;
}

}  // namespace tessarin
