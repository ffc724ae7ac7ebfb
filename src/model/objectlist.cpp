#include "model/objectlist.h"

#include <functional>
#include <string_view>

namespace tessarin {
namespace {

std::size_t NameHash(const std::string& name) { return std::hash<std::string_view>{}(name); }

}  // namespace

void ObjectList::Init() {
  objects_.clear();
  objects_.reserve(10);
  indexValid_ = false;
}

WebObj& ObjectList::AppendFresh() {
  objects_.push_back(std::make_unique<WebObj>());
  indexValid_ = false;
  return *objects_.back();
}

void ObjectList::Truncate(int count) {
  if (count < 0) count = 0;
  if (static_cast<std::size_t>(count) < objects_.size()) {
    objects_.resize(static_cast<std::size_t>(count));
    indexValid_ = false;
  }
}

void ObjectList::RemoveAt(int index) {
  objects_.erase(objects_.begin() + (index - 1));
  indexValid_ = false;
}

void ObjectList::RebuildIndex() const {
  std::size_t size = 16;
  while (size < 2 * objects_.size()) size *= 2;
  index_.assign(size, Slot{});
  const std::size_t mask = size - 1;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    const std::string& name = objects_[i]->RefName;
    const std::size_t hash = NameHash(name);
    std::size_t at = hash & mask;
    bool taken = false;
    for (; index_[at].index != 0; at = (at + 1) & mask) {
      if (index_[at].hash == hash && Item(index_[at].index).RefName == name) {
        taken = true;  // the first holder keeps the name
        break;
      }
    }
    if (!taken) index_[at] = Slot{hash, static_cast<int>(i) + 1};
  }
  indexValid_ = true;
}

int ObjectList::ScanFor(const std::string& ref) const {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i]->RefName == ref) return static_cast<int>(i) + 1;
  }
  return 0;
}

int ObjectList::FindIndex(const std::string& ref) const {
  if (!indexValid_) RebuildIndex();
  const std::size_t hash = NameHash(ref);
  const std::size_t mask = index_.size() - 1;
  for (std::size_t at = hash & mask; index_[at].index != 0; at = (at + 1) & mask) {
    if (index_[at].hash == hash && Item(index_[at].index).RefName == ref) return index_[at].index;
  }
  // A miss may come from a name changed in place to this one (or away from it, leaving a
  // place that no longer matches); the scan settles it.
  const int found = ScanFor(ref);
  if (found != 0) indexValid_ = false;
  return found;
}

}  // namespace tessarin
