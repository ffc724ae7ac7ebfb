/*
 * Checks and carries out edits to the table of file types: a function either returns a Refusal
 * with the message to show, or makes the change and returns std::nullopt. Types are looked up by
 * name through GetType each time, and IsStored tells a type of the table from a fresh one that
 * belongs to none. Between events a caller keeps a TypeHandle, which FindHeldType turns back into
 * a type only while the table's generation is unchanged.
 */
#include "model/typeedit.h"

#include <initializer_list>
#include <string_view>

#include "model/textutil.h"

namespace tessarin {
namespace {

const Refusal kNotValid{"Type is not valid", MsgStyle::Exclamation};
const Refusal kLineBreak{
    "A type's texts may not hold a line break: the types file keeps each on one line, and would be "
    "damaged",
    MsgStyle::Exclamation};

// Either character counts on its own, so "a\rb" is caught just as "a\r\nb" is.
bool HoldsLineBreak(std::initializer_list<std::string_view> texts) {
  for (const std::string_view text : texts) {
    if (text.find_first_of("\r\n") != std::string_view::npos) return true;
  }
  return false;
}

bool HoldsLineBreak(const TypeFields& fields) {
  return HoldsLineBreak({fields.Name, fields.Extension, fields.Editor, fields.Previewer, fields.GenerateExt,
                         fields.Generator, fields.IconFile});
}

// Leaves Name alone, so an update cannot rename a type; AddType sets it separately. The loaded
// Icon path is not touched either.
void StoreFields(TypeObj& type, const TypeFields& fields) {
  type.Extension = NoQuotes(fields.Extension);
  type.Editor = NoQuotes(fields.Editor);
  type.Previewer = NoQuotes(fields.Previewer);
  type.GenerateExt = NoQuotes(fields.GenerateExt);
  type.Generator = NoQuotes(fields.Generator);
  type.fBinary = fields.fBinary;
  type.fInclude = fields.fInclude;
  type.fInstall = fields.fInstall;
  type.IconFile = NoQuotes(fields.IconFile);
}

}  // namespace

TypeFields FieldsOf(const TypeObj& type) {
  // The values match TypeFields by position. Its flags run fBinary, fInclude, fInstall, while
  // TypeObj declares them in another order, and swapped flags would still compile.
  return {type.Name,      type.Extension, type.Editor,   type.Previewer, type.GenerateExt,
          type.Generator, type.fBinary,   type.fInclude, type.fInstall,  type.IconFile};
}

std::optional<Refusal> AddType(TypeList& table, const TypeFields& fields) {
  // The empty and duplicate checks use the name in the form that will be stored.
  const std::string name = NoQuotes(fields.Name);
  if (name.empty()) return Refusal{"You must enter a Name for the type", MsgStyle::Plain};
  if (HoldsLineBreak(fields)) return kLineBreak;
  if (GetType(table, name).IsStored()) {
    return Refusal{"This type already exists. You must use update", MsgStyle::Exclamation};
  }
  TypeObj& type = table.Append();
  type.Name = name;
  StoreFields(type, fields);
  return std::nullopt;
}

std::optional<Refusal> UpdateType(TypeList& table, const TypeFields& fields) {
  auto type = GetType(table, NoQuotes(fields.Name));
  if (!type.IsStored()) {
    return Refusal{"This type does not already exist. You will have to add it", MsgStyle::Exclamation};
  }
  if (HoldsLineBreak(fields)) return kLineBreak;
  StoreFields(*type, fields);
  return std::nullopt;
}

std::optional<Refusal> RemoveTypeNamed(TypeList& table, const std::string& name) {
  if (!GetType(table, name).IsStored()) return kNotValid;
  RemoveType(table, name);
  return std::nullopt;
}

std::optional<Refusal> SetTypeAttribs(TypeList& table, const std::string& name, const std::string& expr,
                                      const std::vector<AttribRow>& rows) {
  auto type = GetType(table, name);
  if (!type.IsStored()) return kNotValid;
  if (HoldsLineBreak({expr})) return kLineBreak;
  // All rows are checked before InitAttribs, so a line break in the third row leaves the old
  // attributes whole.
  for (const AttribRow& row : rows) {
    if (HoldsLineBreak({row.name, row.value})) return kLineBreak;
  }
  type->InitAttribs(static_cast<int>(rows.size()));
  type->AttribExpr = NoQuotes(expr);
  for (const AttribRow& row : rows) type->AddAttrib(NoQuotes(row.name), NoQuotes(row.value));
  return std::nullopt;
}

TypeHandle HoldType(const TypeList& table, const std::string& name) { return {name, table.Generation()}; }

TypeObj* FindHeldType(TypeList& table, const TypeHandle& handle) {
  // A handle taken at generation 4 finds nothing once Clear has made it 5, whatever names the
  // table then holds.
  if (handle.generation != table.Generation()) return nullptr;
  auto type = GetType(table, handle.name);
  return type.IsStored() ? &*type : nullptr;
}

std::optional<Refusal> SetHeldTypeAttribs(TypeList& table, const TypeHandle& handle, const std::string& expr,
                                          const std::vector<AttribRow>& rows) {
  // Asked first so that the message names the lost type; SetTypeAttribs would answer with
  // kNotValid.
  if (FindHeldType(table, handle) == nullptr) {
    return Refusal{"The type " + handle.name +
                       " is no longer in the file types, so its attributes have not been changed.",
                   MsgStyle::Exclamation};
  }
  return SetTypeAttribs(table, handle.name, expr, rows);
}

}  // namespace tessarin
