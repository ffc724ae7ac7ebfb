#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/webobj.h"

namespace tessarin {

// The site's objects, 1-based, in the order in which they were added or read. Items keep
// their addresses while they are in the list. Lookups by RefName go through a hash map from
// each name to its first holder's place, which rebuilds itself after the list changes; every
// hit is checked against the name at its place.
class ObjectList {
 public:
  int NoOfObjects() const { return static_cast<int>(objects_.size()); }
  WebObj& Item(int index) { return *objects_.at(static_cast<std::size_t>(index) - 1); }
  const WebObj& Item(int index) const { return *objects_.at(static_cast<std::size_t>(index) - 1); }

  // Empties the list and reserves room for ten (SiteInit).
  void Init();
  // Makes the next entry ready: a fresh object.
  WebObj& AppendFresh();
  WebObj& Append(std::unique_ptr<WebObj> obj);
  // Keeps the first `count` entries and drops the rest.
  void Truncate(int count);
  // Removes entry `index`; later entries move down one place.
  void RemoveAt(int index);
  // Puts an object at place `index` (1 to NoOfObjects + 1); later entries move up one place.
  void InsertAt(int index, std::unique_ptr<WebObj> obj);

  // Index (1-based) of the first object with that RefName, or 0.
  int FindIndex(const std::string& ref) const;
  // Call after a stored object's RefName was changed in place, so that a name that now
  // occurs twice resolves to its first holder again.
  void NamesChanged() const { indexValid_ = false; }

 private:
  void RebuildIndex() const;
  int ScanFor(const std::string& ref) const;

  std::vector<std::unique_ptr<WebObj>> objects_;
  mutable std::unordered_map<std::string, int> index_;
  mutable bool indexValid_ = false;
};

}  // namespace tessarin
