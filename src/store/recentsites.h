#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessarin {

// The sites opened or saved last, newest first, kept in a small file of their own beside the
// options file: one absolute path a line, CR LF after every line.
inline constexpr std::size_t kMaxRecentSites = 5;

// The recent-sites file that belongs to an options file.
std::string RecentSitesFile(const std::string& optionsFile);

// The list a file's contents hold: empty lines are skipped, a path already listed and the
// lines past the fifth are dropped.
std::vector<std::string> ParseRecentSites(const std::string& contents);
std::string FormatRecentSites(const std::vector<std::string>& sites);

// The list with an absolute site path first, its lexically normal form counted once, and at
// most five entries. A path a line cannot hold leaves the list as it was.
std::vector<std::string> RememberSite(const std::vector<std::string>& sites, const std::string& path);
// The list without a path, as RememberSite would have written it.
std::vector<std::string> ForgetSite(const std::vector<std::string>& sites, const std::string& path);

// Reads the list; a missing or unreadable file gives an empty list.
std::vector<std::string> LoadRecentSites(const std::string& file);
// Writes the list through the safe writer; false when it could not be written.
bool SaveRecentSites(const std::string& file, const std::vector<std::string>& sites);

}  // namespace tessarin
