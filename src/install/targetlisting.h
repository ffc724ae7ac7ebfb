#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessarin {

// One file found at the target beneath TargetDir: its name relative to TargetDir with "/"
// between the parts, and its size in bytes.
struct ListedFile {
  std::string name;
  long long size = 0;

  bool operator==(const ListedFile&) const = default;
};

// Whether a listed name may be compared, resent or deleted at all: a relative name of plain
// parts, none of them empty, "." or "..", and no control character or backslash anywhere.
// Anything else a listing names is ignored, never followed.
bool IsSafeListedName(const std::string& name);

// The listing without the entries IsSafeListedName refuses.
std::vector<ListedFile> SafeListing(std::vector<ListedFile> listing);

// Every regular file beneath a copy target, read from the directory itself; symbolic links
// are neither listed nor followed. nullopt, with `error` set, when the directory cannot be read.
std::optional<std::vector<ListedFile>> ListCopyTarget(const std::string& targetDir, std::string& error);

}  // namespace tessarin
