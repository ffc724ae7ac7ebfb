#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/lookup.h"
#include "model/typeobj.h"

namespace tessarin {

// The ordered list of file types, 1-based, in the order of the types file. Items keep
// their addresses while they are in the list.
class TypeList {
 public:
  int NoOfTypes() const { return static_cast<int>(types_.size()); }
  TypeObj& Item(int index) { return *types_.at(static_cast<std::size_t>(index) - 1); }
  const TypeObj& Item(int index) const { return *types_.at(static_cast<std::size_t>(index) - 1); }
  TypeObj& Append(TypeObj type = {});
  // Emptying the table (as every load of the types file does) starts a new generation:
  // whoever held a type across it finds it gone, even when a type of that name came back.
  void Clear() {
    types_.clear();
    ++generation_;
  }
  unsigned Generation() const { return generation_; }

 private:
  friend void RemoveType(TypeList& table, const std::string& name);
  std::vector<std::unique_ptr<TypeObj>> types_;
  unsigned generation_ = 0;
};

// The first type with that Name, or a fresh type that belongs to no table.
Lookup<TypeObj> GetType(TypeList& table, const std::string& name);
Lookup<const TypeObj> GetType(const TypeList& table, const std::string& name);
// Path of the type's icon picture; empty (no picture) when there is no such type.
std::string GetTypeIcon(const TypeList& table, const std::string& name);
std::string GetTypeExtension(const TypeList& table, const std::string& name);
// The first type whose Extension equals the file's extension, with or without a leading
// dot (exact comparison); a fresh type when there is none.
Lookup<const TypeObj> GetTypeByExtension(const TypeList& table, const std::string& fileName);
void RemoveType(TypeList& table, const std::string& name);

}  // namespace tessarin
