/*
 * Lists the regular files beneath a copy target, with their sizes, under names relative to it.
 * ListCopyTarget passes what it found through SafeListing, which keeps the names IsSafeListedName
 * accepts.
 */
#include "install/targetlisting.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tessarin {

namespace fs = std::filesystem;

bool IsSafeListedName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  for (const char c : name) {
    // Unsigned, so that bytes of 0x80 and above, as in UTF-8, do not count as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '\\') return false;
  }
  std::size_t start = 0;
  // The <= lets a trailing slash yield an empty last part: "a/" is refused when start reaches 2.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::vector<ListedFile> SafeListing(std::vector<ListedFile> listing) {
  listing.erase(std::remove_if(listing.begin(), listing.end(),
                               [](const ListedFile& file) { return !IsSafeListedName(file.name); }),
                listing.end());
  return listing;
}

std::optional<std::vector<ListedFile>> ListCopyTarget(const std::string& targetDir, std::string& error) {
  std::error_code failed;
  fs::recursive_directory_iterator walk(targetDir, failed);
  if (failed) {
    error = targetDir + ": " + failed.message();
    return std::nullopt;
  }
  std::vector<ListedFile> listing;
  for (const fs::recursive_directory_iterator end; walk != end; walk.increment(failed)) {
    if (failed) break;
    std::error_code statError;
    // A symbolic link is not followed and so not listed.
    const fs::file_status status = walk->symlink_status(statError);
    if (statError || !fs::is_regular_file(status)) continue;
    const auto size = walk->file_size(statError);
    if (statError) continue;
    listing.push_back(
        {walk->path().lexically_relative(targetDir).generic_string(), static_cast<long long>(size)});
  }
  // A failed increment ends the walk, so the error has to be looked at after the loop; a partial
  // listing would make files look missing.
  if (failed) {
    error = targetDir + ": " + failed.message();
    return std::nullopt;
  }
  return SafeListing(std::move(listing));
}

}  // namespace tessarin
