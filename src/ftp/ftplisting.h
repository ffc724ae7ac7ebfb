#pragma once

#include <string>
#include <vector>

namespace tessarin {

// One entry of a server's directory listing.
struct ListingEntry {
  std::string name;
  bool dir = false;
  long long size = 0;

  bool operator==(const ListingEntry&) const = default;
};

// The entries of an MLSD reply ("type=file;size=12;modify=...; NAME" a line). Only files and
// directories are kept, never the directory itself or its parent.
std::vector<ListingEntry> ParseMlsd(const std::string& body);

// The entries of a LIST reply or an SFTP directory read, in the long form of "ls -l"
// ("-rw-r--r-- 1 user group 12 Jan  1 10:00 NAME" a line). Links and other special files are
// left out, as are "." and "..".
std::vector<ListingEntry> ParseLongListing(const std::string& body);

// Whether a listed name is one plain part of a path: not empty, not "." or "..", and without
// a slash, a backslash or a control character. A name that is not is never followed.
bool IsPlainListedName(const std::string& name);

}  // namespace tessarin
