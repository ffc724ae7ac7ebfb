#pragma once

#include <algorithm>
#include <string>
#include <string_view>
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

// Appends every name not yet present, in order. Long lists are checked through a hash set
// so that reading an object with many links stays linear.
inline void AddAllUnique(std::vector<std::string>& list, const std::vector<std::string>& names) {
  if (list.size() + names.size() <= 32) {
    for (const std::string& name : names) AddUnique(list, name);
    return;
  }
  // Room first: the views into `list` must survive the appends.
  list.reserve(list.size() + names.size());
  std::unordered_set<std::string_view> present;
  present.reserve(list.size() + names.size());
  present.insert(list.begin(), list.end());
  for (const std::string& name : names) {
    if (name.empty() || present.count(name)) continue;
    list.push_back(name);
    present.insert(name);
  }
}

inline void RemoveFirst(std::vector<std::string>& list, const std::string& name) {
  const auto it = std::find(list.begin(), list.end(), name);
  if (it != list.end()) list.erase(it);
}

// One attribute of an object or a type: its name and its value, kept side by side.
struct Attrib {
  std::string name;
  std::string value;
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
