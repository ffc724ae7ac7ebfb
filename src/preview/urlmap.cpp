/*
 * Decides at which path an object is served and keeps the results for lookup. The constructor
 * walks the objects once, filling one table of paths, one of folders and one of less usual index
 * pages; Resolve's questions are then answered from these tables alone. Object numbers start at 1,
 * which leaves 0 to mean that nothing was found. The tables are a snapshot, so a change of the
 * objects calls for a new map.
 */
#include "preview/urlmap.h"

#include <algorithm>
#include <cctype>

#include "install/installpaths.h"
#include "model/appstate.h"
#include "model/typetable.h"
#include "model/webobj.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
  // The length test must come first: with a shorter text the start of the comparison would lie
  // before its beginning.
  return text.size() >= end.size() &&
         std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string LastPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool NeverServed(const std::string& path) {
  std::size_t start = 0;
  // The "<=" lets an empty last part be seen: for "sub/" the start reaches 4, the size, and the
  // path is refused. An empty path is refused in the same way.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end == start || path[start] == '.') return true;
    start = end + 1;
  }
  const std::string name = LastPart(path);
  return EndsWithIgnoringCase(name, ".bak") || EndsWithIgnoringCase(name, ".site") ||
         EndsWithIgnoringCase(name, ".typ") || name == "ftp.tmp";
}

std::string PreviewPath(const AppState& state, const WebObj& obj) {
  if (obj.Filename.empty() || !StaysInside(obj.Filename)) return "";
  const Lookup<const TypeObj> type = GetType(state.TypeTable, obj.ObjType);
  // A type that is not stored is ruled out before its fields are read. Folder objects have no page
  // of their own; the UrlMap constructor enters them itself.
  if (!type.IsStored() || !type->fInstall || type->Name == "Folder") return "";
  std::string path = ToNativePath(InstalledName(obj, *type));
  while (path.compare(0, 2, "./") == 0) path.erase(0, 2);
  // The installed name is tested, not the Filename, because it is the one a browser asks for.
  if (NeverServed(path)) return "";
  return path;
}

UrlMap::UrlMap(const AppState& state) {
  const int count = state.SiteObjects.NoOfObjects();
  objects_.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    std::string folder;
    if (GetType(state.TypeTable, obj.ObjType)->Name == "Folder") {
      if (obj.Filename.empty() || !StaysInside(obj.Filename)) continue;
      folder = ToNativePath(obj.Filename);
      while (!folder.empty() && folder.back() == '/') folder.pop_back();
      if (folder.empty() || NeverServed(folder)) continue;
    } else {
      const std::string path = PreviewPath(state, obj);
      // emplace keeps the first object at a path; a later one with the same path is skipped, its
      // folders being entered already.
      if (path.empty() || !objects_.emplace(path, i).second) continue;
      // For "a/b/c.htm" the loop below enters "a/b", then "a", and stops at the empty root. It
      // also stops at a folder already known, whose parents were entered with it.
      folder = FolderOf(path);
      const std::string name = LastPart(path);
      // FindIndexPage asks for the two usual names directly, so this table holds the others, such
      // as "index.php"; the first in site order wins for each folder.
      if (name.compare(0, 6, "index.") == 0 && name != "index.html" && name != "index.htm")
        indexPages_.emplace(folder, i);
    }
    // Every folder on the way holds something.
    for (; !folder.empty() && folders_.insert(folder).second; folder = FolderOf(folder)) {
    }
  }
}

int UrlMap::Find(const std::string& path) const {
  const auto found = objects_.find(path);
  return found == objects_.end() ? 0 : found->second;
}

bool UrlMap::IsFolder(const std::string& path) const { return path.empty() || folders_.count(path) > 0; }

int UrlMap::FindIndexPage(const std::string& folder) const {
  // The root gets no "/", since stored paths have no leading one: "index.html" there,
  // "sub/index.html" in a folder.
  const std::string prefix = folder.empty() ? "" : folder + "/";
  for (const char* name : {"index.html", "index.htm"}) {
    if (const int found = Find(prefix + name)) return found;
  }
  const auto other = indexPages_.find(folder);
  return other == indexPages_.end() ? 0 : other->second;
}

}  // namespace tessarin
