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

// Replaces TypeTable with the contents of the types file and finds each type's icon in
// AppPath, falling back to "default.bmp". Shows the messages of a missing or damaged file
// and of an icon that is not a picture.
void LoadTypes(AppState& state);

// Writes TypeTable to the types file without ever losing the old file on failure; false
// (after the message) when it could not be written.
bool SaveTypes(AppState& state);

}  // namespace tessarin
