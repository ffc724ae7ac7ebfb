#pragma once

#include "model/appstate.h"
#include "model/typeobj.h"
#include "store/itemreader.h"
#include "store/itemwriter.h"

namespace tessarin {

// Writes one type record: the type line and one line per attribute pair. Double quotes in
// attribute values are written as apostrophes; the type keeps its values.
void WriteObj(const TypeObj& type, ItemWriter& out);

// Reads one type record into the type; a damaged record throws ReadError.
void ReadObj(TypeObj& type, ItemReader& in);

// The whole text of the types file as SaveTypes writes it.
std::string TypesText(const TypeList& table);

enum class TypesLoad {
  Loaded,   // every type read (some may have fallen back to "default.bmp")
  Missing,  // no file: the table is empty
  Damaged,  // a read error: the table is empty
  Stopped,  // "default.bmp" is not a picture: the table holds the types read before it
};

// Replaces TypeTable with the contents of the types file and finds each type's icon in
// AppPath, falling back to "default.bmp". Shows the messages of a missing or damaged file
// and of an icon that is not a picture. Only after Loaded or Missing does the table stand
// for the whole file, so that writing it back loses nothing.
TypesLoad LoadTypes(AppState& state);

// Writes TypeTable to the types file without ever losing the old file on failure; false
// (after the message) when it could not be written.
bool SaveTypes(AppState& state);

}  // namespace tessarin
