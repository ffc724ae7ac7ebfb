#include "model/objectlist.h"

namespace tessarin {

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
  index_.clear();
  index_.reserve(objects_.size());
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    index_.emplace(objects_[i]->RefName, static_cast<int>(i) + 1);  // keeps the first holder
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
  const auto it = index_.find(ref);
  if (it != index_.end()) {
    if (Item(it->second).RefName == ref) return it->second;
    RebuildIndex();  // a name was changed in place since the index was built
    const auto again = index_.find(ref);
    return again == index_.end() ? 0 : again->second;
  }
  // A miss may come from a name changed in place to this one; the scan settles it.
  const int found = ScanFor(ref);
  if (found != 0) indexValid_ = false;
  return found;
}

}  // namespace tessarin
