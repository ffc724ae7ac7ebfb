#pragma once

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace tessarin::detail {

// Helpers shared by the object and type attribute lists and the link lists.

inline std::string EntryOrOne(const std::vector<std::string>& list, int index) {
  if (index < 1 || static_cast<std::size_t>(index) > list.size()) return "1";
  return list[static_cast<std::size_t>(index) - 1];
}

inline void AddUnique(std::vector<std::string>& list, const std::string& name) {
  if (name.empty() || std::find(list.begin(), list.end(), name) != list.end()) return;
  list.push_back(name);
}

// Appends every name not yet present, in order, moving each one taken out of `names`. Long
// lists are checked through a set of the names, so that reading an object with many links
// stays linear.
inline void MoveAllUnique(std::vector<std::string>& list, std::vector<std::string>& names) {
  constexpr std::size_t kShortList = 32;
  if (list.size() + names.size() <= kShortList) {
    for (std::string& name : names) {
      if (name.empty() || std::find(list.begin(), list.end(), name) != list.end()) continue;
      list.push_back(std::move(name));
    }
    return;
  }
  std::unordered_set<std::string> present(list.begin(), list.end());
  for (std::string& name : names) {
    if (name.empty() || !present.insert(name).second) continue;
    list.push_back(std::move(name));
  }
}

inline void AddAllUnique(std::vector<std::string>& list, const std::vector<std::string>& names) {
  std::vector<std::string> copy = names;
  MoveAllUnique(list, copy);
}

inline void RemoveFirst(std::vector<std::string>& list, const std::string& name) {
  const auto it = std::find(list.begin(), list.end(), name);
  if (it != list.end()) list.erase(it);
}

// One attribute of an object or a type: its name and its value, kept side by side.
struct Attrib {
  std::string name;
  std::string value;
  bool operator==(const Attrib&) const = default;
};

inline std::string AttribNameOrOne(const std::vector<Attrib>& list, int index) {
  if (index < 1 || static_cast<std::size_t>(index) > list.size()) return "1";
  return list[static_cast<std::size_t>(index) - 1].name;
}

inline std::string AttribValueOrOne(const std::vector<Attrib>& list, int index) {
  if (index < 1 || static_cast<std::size_t>(index) > list.size()) return "1";
  return list[static_cast<std::size_t>(index) - 1].value;
}

// Sets the value of a named attribute, adding it at the end when it is new.
inline void SetAttrib(std::vector<Attrib>& list, std::string name, std::string value) {
  if (name.empty()) return;
  const auto it = std::find_if(list.begin(), list.end(), [&](const Attrib& a) { return a.name == name; });
  if (it != list.end()) {
    it->value = std::move(value);
    return;
  }
  list.push_back({std::move(name), std::move(value)});
}

inline void RemoveAttribNamed(std::vector<Attrib>& list, const std::string& name) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const Attrib& a) { return a.name == name; });
  if (it != list.end()) list.erase(it);
}

}  // namespace tessarin::detail
