/*
 * Builds an index of what installation would put on the target, so that links can be looked up
 * without touching the disk. The constructor goes through the site's objects once and fills the
 * maps; the other methods only look names up in them. Names are relative to the target directory,
 * and "" is its root. The objects are held by pointer, so they must outlive the index, and changes
 * made to the site later do not show in it.
 */
#include "linkcheck/installedsite.h"

#include "install/installpaths.h"
#include "model/appstate.h"
#include "model/typetable.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

constexpr const char* kFolderType = "Folder";

// The installed name in URL form with "." parts and doubled separators dropped; empty when
// it would leave the target directory, where installation puts nothing.
std::string UrlName(const std::string& stored) {
  if (!StaysInside(stored)) return {};
  const std::string native = ToNativePath(stored);
  std::string name;
  std::size_t at = 0;
  // Splits at each "/" and joins the parts worth keeping: "sub//./a.htm" becomes "sub/a.htm". The
  // last part has no separator after it and ends at the string's end.
  while (at <= native.size()) {
    std::size_t end = native.find('/', at);
    if (end == std::string::npos) end = native.size();
    const std::string_view part(native.data() + at, end - at);
    if (!part.empty() && part != ".") {
      if (!name.empty()) name += '/';
      name += part;
    }
    at = end + 1;
  }
  return name;
}

bool IsHtmlIndex(const std::string& fileName) {
  const std::string lower = LowerAscii(fileName);
  return lower == "index.htm" || lower == "index.html";
}

}  // namespace

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

// Bytes outside A to Z stay as they are, so UTF-8 names keep their other letters and the locale
// plays no part.
std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

InstalledSite::InstalledSite(AppState& state) {
  // The root exists even on an empty site, and having it here ends the climb in AddFolder.
  folders_.insert("");
  ObjectList& objects = state.SiteObjects;
  // The object list counts from 1.
  for (int i = 1; i <= objects.NoOfObjects(); ++i) {
    WebObj& obj = objects.Item(i);
    const auto type = GetType(state.TypeTable, obj.ObjType);
    if (!type->fInstall || obj.Filename.empty()) continue;
    const std::string name = UrlName(InstalledName(obj, *type));
    if (name.empty()) continue;
    if (type->Name == kFolderType) {
      AddFolder(name);
      continue;
    }
    // When two objects have the same installed name, the first in site order is kept and the later
    // one is ignored altogether.
    if (!byName_.emplace(name, &obj).second) continue;
    files_.push_back({name, &obj});
    // Of names that differ in case alone, the first one entered is the one CaseVariant suggests.
    byLowerName_.emplace(LowerAscii(name), name);
    const std::string folder = FolderOf(name);
    AddFolder(folder);
    const std::string fileName = folder.empty() ? name : name.substr(folder.size() + 1);
    // Searching backwards from position 0 tests for the prefix alone.
    if (fileName.rfind("index.", 0) != 0) continue;
    // Of several index pages, the server offers an HTML one first.
    const auto [at, added] = indexes_.emplace(folder, name);
    // An HTML index replaces one of another kind, but not another HTML one: "index.html" takes the
    // place of "index.php", while "index.htm" stays if it came first.
    if (!added && !IsHtmlIndex(at->second.substr(folder.empty() ? 0 : folder.size() + 1)) &&
        IsHtmlIndex(fileName))
      at->second = name;
  }
}

// Climbs until it meets a known folder: "a/b" enters "a/b" and "a", then stops at "". Stopping
// there is enough, because a known folder was entered together with those above it.
void InstalledSite::AddFolder(const std::string& name) {
  // Every folder above it exists as well.
  for (std::string folder = name; folders_.insert(folder).second; folder = FolderOf(folder)) {
    byLowerName_.emplace(LowerAscii(folder), folder);
  }
}

const WebObj* InstalledSite::File(const std::string& name) const {
  const auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second;
}

bool InstalledSite::IsFolder(const std::string& name) const { return folders_.count(name) > 0; }

std::string InstalledSite::IndexOf(const std::string& folder) const {
  const auto found = indexes_.find(folder);
  return found == indexes_.end() ? std::string() : found->second;
}

// Folders are found as well as files. With "sub/a.htm" installed, "Sub/A.htm" gives "sub/a.htm",
// while the exact name gives nothing.
std::string InstalledSite::CaseVariant(const std::string& name) const {
  const auto found = byLowerName_.find(LowerAscii(name));
  return found == byLowerName_.end() || found->second == name ? std::string() : found->second;
}

}  // namespace tessarin
