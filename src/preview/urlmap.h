#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tessarin {

class AppState;
class WebObj;

// Where each object of a site lies on the preview server: at the path installation gives
// it beneath the target, with "/" separators. Only what installation would bring to the
// target is there: objects with a file, of a type that is installed, that is not a folder,
// and whose path stays inside the source directory and is not one that is never served
// (NeverServed). A folder exists when a "Folder" object or an object below it does.
class UrlMap {
 public:
  explicit UrlMap(const AppState& state);

  // The place (1-based) in SiteObjects of the object at a path ("sub/a.htm", no leading
  // "/"), the first in site order when several share it; 0 when none.
  int Find(const std::string& path) const;
  bool IsFolder(const std::string& path) const;
  // The object a request for the folder serves: index.html, else index.htm, else the
  // first other index.* in site order; 0 when none.
  int FindIndexPage(const std::string& folder) const;

 private:
  std::unordered_map<std::string, int> objects_;
  std::unordered_set<std::string> folders_;
  std::unordered_map<std::string, int> indexPages_;  // folder -> first index.* other than html, htm
};

// The path at which the preview server shows an object ("sub/a.htm"), or an empty text when
// it does not show it.
std::string PreviewPath(const AppState& state, const WebObj& obj);

// Names that are never served, whatever the site holds: hidden files, backups, the FTP
// script, and the site and types files (by name here; the server also compares the files).
bool NeverServed(const std::string& path);

}  // namespace tessarin
