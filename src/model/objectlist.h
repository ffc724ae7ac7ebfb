#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/nameplaces.h"
#include "model/webobj.h"

namespace tessarin {

// The site's objects, 1-based, in the order in which they were added or read. Items keep
// their addresses while they are in the list. Lookups by RefName go through a hash index
// that rebuilds itself after the list changes and checks every hit against the name. The
// index holds only each name's hash and its object's place, so it costs no text of its own.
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

  // Index (1-based) of the first object with that RefName, or 0.
  int FindIndex(const std::string& ref) const;
  // The same, for a caller that expects the name at place `guess`: the names of a list were
  // mostly read one after another, so a walk over one guesses the place after the last it
  // found. A right guess is answered without a probe of the index's table.
  int FindIndex(const std::string& ref, int guess) const;
  // Call after a stored object's RefName was changed in place, so that a name that now
  // occurs twice resolves to its first holder again.
  void NamesChanged() const { indexValid_ = false; }

 private:
  // The RefName at a 1-based place, as the index asks for it.
  auto RefNameAt() const {
    return [this](std::size_t place) -> const std::string& { return objects_[place - 1]->RefName; };
  }
  void RebuildIndex() const;
  int ScanFor(const std::string& ref) const;

  std::vector<std::unique_ptr<WebObj>> objects_;
  mutable detail::NamePlaces index_;
  // For each place, the hash of the name it held at the last rebuild with the top bit
  // clear if it was that name's first holder, set if it was not.
  mutable std::vector<std::uint32_t> heldNames_;
  mutable bool indexValid_ = false;
};

}  // namespace tessarin
