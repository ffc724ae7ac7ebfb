#pragma once

#include <algorithm>
#include <string>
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

inline void RemoveFirst(std::vector<std::string>& list, const std::string& name) {
  const auto it = std::find(list.begin(), list.end(), name);
  if (it != list.end()) list.erase(it);
}

inline void SetPair(std::vector<std::string>& names, std::vector<std::string>& values, const std::string& name,
                    const std::string& value) {
  if (name.empty()) return;
  const auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) {
    values[static_cast<std::size_t>(it - names.begin())] = value;
    return;
  }
  names.push_back(name);
  values.push_back(value);
}

inline void RemovePair(std::vector<std::string>& names, std::vector<std::string>& values, const std::string& name) {
  const auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return;
  values.erase(values.begin() + (it - names.begin()));
  names.erase(it);
}

}  // namespace tessarin::detail
