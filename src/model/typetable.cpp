/*
 * Finds, adds and removes file types by walking the table from its first entry, so the earliest of
 * several matches wins. Lookups by name share one search, while the extension lookup and the
 * removal scan for themselves. A miss gives a fresh type, an empty text or no change, not an
 * error.
 */
#include "model/typetable.h"

#include <algorithm>

#include "model/textutil.h"

namespace tessarin {
namespace {

// A template so that one search serves both the const and the mutable table.
template <class Table>
auto FindType(Table& table, const std::string& name) -> decltype(&table.Item(1)) {
  for (int i = 1; i <= table.NoOfTypes(); ++i) {
    if (table.Item(i).Name == name) return &table.Item(i);
  }
  return nullptr;
}

}  // namespace

TypeObj& TypeList::Append(TypeObj type) {
  types_.push_back(std::make_unique<TypeObj>(std::move(type)));
  return *types_.back();
}

Lookup<TypeObj> GetType(TypeList& table, const std::string& name) {
  TypeObj* found = FindType(table, name);
  return found ? Lookup<TypeObj>::Stored(*found) : Lookup<TypeObj>::Fresh();
}

Lookup<const TypeObj> GetType(const TypeList& table, const std::string& name) {
  const TypeObj* found = FindType(table, name);
  return found ? Lookup<const TypeObj>::Stored(*found) : Lookup<const TypeObj>::Fresh();
}

std::string GetTypeIcon(const TypeList& table, const std::string& name) {
  const TypeObj* found = FindType(table, name);
  return found ? found->Icon : std::string();
}

std::string GetTypeExtension(const TypeList& table, const std::string& name) {
  const TypeObj* found = FindType(table, name);
  return found ? found->Extension : std::string();
}

Lookup<const TypeObj> GetTypeByExtension(const TypeList& table, const std::string& fileName) {
  const std::string extension = GetExtension(fileName);
  // A file name without an extension matches no type, not even one whose Extension is empty.
  if (!extension.empty()) {
    for (int i = 1; i <= table.NoOfTypes(); ++i) {
      const TypeObj& type = table.Item(i);
      if (type.Extension == extension || type.Extension == "." + extension) {
        return Lookup<const TypeObj>::Stored(type);
      }
    }
  }
  return Lookup<const TypeObj>::Fresh();
}

// Frees the type, so references to it dangle, but leaves the generation alone: the other types can
// still be found by their holders.
void RemoveType(TypeList& table, const std::string& name) {
  auto& types = table.types_;
  const auto it = std::find_if(types.begin(), types.end(), [&](const auto& t) { return t->Name == name; });
  if (it != types.end()) types.erase(it);
}

}  // namespace tessarin
