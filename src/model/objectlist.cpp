#include "model/objectlist.h"

#include <algorithm>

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

namespace {

constexpr std::uint32_t kLaterHolder = 0x80000000U;

std::uint32_t HeldName(std::uint32_t hash) { return hash & ~kLaterHolder; }

}  // namespace

void ObjectList::RebuildIndex() const {
  const std::size_t count = objects_.size();
  index_.Reset(count);
  heldNames_.resize(count);
  // Each name is hashed and its slot prefetched a few names before it is entered.
  constexpr std::size_t ahead = detail::NamePlaces::kPrefetchAhead;
  const auto hashAhead = [this](std::size_t at) {
    heldNames_[at] = detail::NamePlaces::HashOf(objects_[at]->RefName);
    index_.Prefetch(heldNames_[at]);
  };
  for (std::size_t i = 0; i < std::min(ahead, count); ++i) hashAhead(i);
  // The first holder of a name keeps it.
  for (std::size_t i = 0; i < count; ++i) {
    if (i + ahead < count) hashAhead(i + ahead);
    const std::uint32_t hash = heldNames_[i];
    const bool first = index_.Enter(objects_[i]->RefName, hash, i + 1, RefNameAt());
    heldNames_[i] = HeldName(hash) | (first ? 0 : kLaterHolder);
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
  if (const std::size_t place = index_.Find(ref, RefNameAt()); place != 0) return static_cast<int>(place);
  // A miss may come from a name changed in place to this one (or away from it, leaving a
  // place that no longer matches); the scan settles it.
  const int found = ScanFor(ref);
  if (found != 0) indexValid_ = false;
  return found;
}

int ObjectList::FindIndex(const std::string& ref, int guess) const {
  if (!indexValid_) RebuildIndex();
  // The guess must have been the name's first holder when the index was built and hold it
  // still: a name changed in place since then answers as FindIndex does.
  if (guess >= 1 && static_cast<std::size_t>(guess) <= objects_.size()) {
    const auto at = static_cast<std::size_t>(guess) - 1;
    if (heldNames_[at] == HeldName(detail::NamePlaces::HashOf(ref)) && objects_[at]->RefName == ref)
      return guess;
  }
  return FindIndex(ref);
}

}  // namespace tessarin
