#include "model/objectlist.h"

namespace tessarin {

void ObjectList::Init() {
  objects_.clear();
  objects_.reserve(10);
  indexValid_ = false;
}

WebObj& ObjectList::AppendFresh() { return Append(std::make_unique<WebObj>()); }

WebObj& ObjectList::Append(std::unique_ptr<WebObj> obj) {
  objects_.push_back(std::move(obj));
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

void ObjectList::InsertAt(int index, std::unique_ptr<WebObj> obj) {
  objects_.insert(objects_.begin() + (index - 1), std::move(obj));
  indexValid_ = false;
}

void ObjectList::RebuildIndex() const {
  index_.clear();
  index_.reserve(objects_.size());
  // The first holder of a name keeps it.
  for (std::size_t i = 0; i < objects_.size(); ++i)
    index_.emplace(objects_[i]->RefName, static_cast<int>(i) + 1);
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
  const auto hit = index_.find(ref);
  if (hit != index_.end() && objects_[static_cast<std::size_t>(hit->second) - 1]->RefName == ref)
    return hit->second;
  // A miss may come from a name changed in place to this one (or away from it, leaving a
  // place that no longer matches); the scan settles it.
  const int found = ScanFor(ref);
  if (found != 0) indexValid_ = false;
  return found;
}

}  // namespace tessarin
