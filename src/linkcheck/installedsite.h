#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tessarin {

class AppState;
class WebObj;

// The files and folders that installation puts on the target, each by its name below the
// target directory in URL form ("sub/page.htm"): every object of a type that is installed,
// under its installed name, and every folder that holds one or that a "Folder" object makes.
class InstalledSite {
 public:
  explicit InstalledSite(AppState& state);

  // The object installed under the name; none when no file has that name.
  const WebObj* File(const std::string& name) const;
  bool IsFolder(const std::string& name) const;
  // The name of the folder's index page ("sub/index.htm"; "" is the root); empty for none.
  std::string IndexOf(const std::string& folder) const;
  // The installed name that differs from `name` in letter case alone; empty for none.
  std::string CaseVariant(const std::string& name) const;

  // The installed files in site order, with their objects.
  struct Installed {
    std::string name;
    WebObj* obj;
  };
  const std::vector<Installed>& Files() const { return files_; }

 private:
  void AddFolder(const std::string& name);

  std::vector<Installed> files_;
  std::unordered_map<std::string, WebObj*> byName_;
  std::unordered_set<std::string> folders_;
  std::unordered_map<std::string, std::string> indexes_;
  std::unordered_map<std::string, std::string> byLowerName_;
};

// The folder part of an installed name ("sub/a.htm" gives "sub", "a.htm" gives "").
std::string FolderOf(const std::string& name);

// The name in ASCII lower case.
std::string LowerAscii(std::string text);

}  // namespace tessarin
