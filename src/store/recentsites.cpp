/*
 * Turns the list of recent sites into text and back, and edits it by value: RememberSite and
 * ForgetSite return a new list and leave the caller's alone, so a change lasts only once
 * SaveRecentSites has written it.
 */
#include "store/recentsites.h"

#include <algorithm>
#include <filesystem>

#include "platform/atomicfile.h"
#include "platform/filebytes.h"

namespace tessarin {
namespace {

// Works on the text alone, without asking the disk: /a/./b/../c becomes /a/c, while a link and its
// target stay two paths.
std::string NormalForm(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}

bool FitsOnALine(const std::string& path) { return path.find_first_of("\r\n") == std::string::npos; }

}  // namespace

std::string RecentSitesFile(const std::string& optionsFile) {
  return (std::filesystem::path(optionsFile).parent_path() / "tessarin.recent").string();
}

std::vector<std::string> ParseRecentSites(const std::string& contents) {
  std::vector<std::string> sites;
  std::size_t start = 0;
  while (start < contents.size() && sites.size() < kMaxRecentSites) {
    std::size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    std::string line = contents.substr(start, end - start);
    // Lines are split at LF, so the CR that FormatRecentSites puts before it is still here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && std::find(sites.begin(), sites.end(), line) == sites.end()) sites.push_back(line);
    // After a last line without a line end this is one past the size, which ends the loop.
    start = end + 1;
  }
  return sites;
}

std::string FormatRecentSites(const std::vector<std::string>& sites) {
  std::string contents;
  for (const std::string& site : sites) contents += site + "\r\n";
  return contents;
}

std::vector<std::string> RememberSite(const std::vector<std::string>& sites, const std::string& path) {
  if (path.empty() || !FitsOnALine(path)) return sites;
  // Older spellings of the path go first, so the insertion below cannot make a duplicate.
  std::vector<std::string> remembered = ForgetSite(sites, path);
  remembered.insert(remembered.begin(), NormalForm(path));
  if (remembered.size() > kMaxRecentSites) remembered.resize(kMaxRecentSites);
  return remembered;
}

std::vector<std::string> ForgetSite(const std::vector<std::string>& sites, const std::string& path) {
  const std::string forgotten = NormalForm(path);
  std::vector<std::string> kept;
  for (const std::string& site : sites) {
    // Both sides are normalised because a list read from a file may hold other spellings.
    if (NormalForm(site) != forgotten) kept.push_back(site);
  }
  return kept;
}

std::vector<std::string> LoadRecentSites(const std::string& file) {
  std::string contents;
  if (!ReadWholeFile(file, contents)) return {};
  return ParseRecentSites(contents);
}

bool SaveRecentSites(const std::string& file, const std::vector<std::string>& sites) {
  return WriteWholeFile(file, FormatRecentSites(sites)) == 0;
}

}  // namespace tessarin
