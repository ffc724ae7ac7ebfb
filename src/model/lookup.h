#pragma once

#include <memory>
#include <type_traits>

namespace tessarin {

// The result of looking an object or a type up by name: the stored item itself, or,
// when there is none, a fresh item that belongs to no list. Changes made through a
// stored result change the site; changes to a fresh one are lost with the handle.
template <class T>
class Lookup {
 public:
  static Lookup Stored(T& item) { return Lookup(&item, nullptr); }
  static Lookup Fresh() {
    auto* item = new std::remove_const_t<T>();
    return Lookup(item, std::unique_ptr<T>(item));
  }

  T* operator->() const { return item_; }
  T& operator*() const { return *item_; }
  // False for the fresh stand-in of a missing name.
  bool IsStored() const { return owned_ == nullptr; }

 private:
  Lookup(T* item, std::unique_ptr<T> owned) : item_(item), owned_(std::move(owned)) {}

  T* item_;
  std::unique_ptr<T> owned_;
};

}  // namespace tessarin
