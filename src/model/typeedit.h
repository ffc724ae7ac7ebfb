#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/refusal.h"
#include "model/textutil.h"
#include "model/typetable.h"

namespace tessarin {

// What the file types editor stores into a type: everything but its attributes and its
// expression.
struct TypeFields {
  std::string Name;
  std::string Extension;
  std::string Editor;
  std::string Previewer;
  std::string GenerateExt;
  std::string Generator;
  bool fBinary = false;
  bool fInclude = false;
  bool fInstall = false;
  std::string IconFile;
};

struct AttribRow {
  std::string name;
  std::string value;
};

// A type kept between events: its name and the generation of the table it was found in.
// The type itself is looked up again at each use, since a load or a removal frees it.
struct TypeHandle {
  std::string name;
  unsigned generation = 0;
};

TypeFields FieldsOf(const TypeObj& type);

// Each refuses, with nothing changed, a text that holds a line break.

// Appends a type made from the fields, without attributes or expression.
std::optional<Refusal> AddType(TypeList& table, const TypeFields& fields);
// Stores the fields into the type of that name; its attributes and expression stay.
std::optional<Refusal> UpdateType(TypeList& table, const TypeFields& fields);
// Removes the type of that name; objects that use it are not looked at.
std::optional<Refusal> RemoveTypeNamed(TypeList& table, const std::string& name);
// The type's attributes become the rows, in order (a name listed twice keeps its later
// value, an empty name is dropped), and its expression the text.
std::optional<Refusal> SetTypeAttribs(TypeList& table, const std::string& name, const std::string& expr,
                                      const std::vector<AttribRow>& rows);

TypeHandle HoldType(const TypeList& table, const std::string& name);
// The held type, or null when the table was loaded again since or the type was removed.
TypeObj* FindHeldType(TypeList& table, const TypeHandle& handle);
// SetTypeAttribs on a held type; refused, with its own message, when the type went away.
std::optional<Refusal> SetHeldTypeAttribs(TypeList& table, const TypeHandle& handle, const std::string& expr,
                                          const std::vector<AttribRow>& rows);

}  // namespace tessarin
