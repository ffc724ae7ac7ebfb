#pragma once

#include <optional>
#include <string>

#include "model/appstate.h"
#include "model/refusal.h"
#include "model/webobj.h"

namespace tessarin {

// Copy: puts the RefName of the object named `ref` on the clipboard; nothing when no
// object has that name (an empty row).
void CopyCmd(AppState& state, const std::string& ref);

// The clipboard's text as Paste takes it: one line break at its end (CR LF, LF or CR) is
// dropped, since text copied from an editor usually ends with one.
std::string PasteText(const std::string& clipboard);

enum class PasteKind {
  Nothing,  // an empty text
  Copy,     // the text names an object: a copy of it
  NewFile,  // the text's extension is a type's: a new object for that file
  NewRef,   // anything else: a new object named by the text, with no file and no type
};

// What pasting a text T makes.
struct PastePlan {
  PasteKind kind = PasteKind::Nothing;
  std::string text;      // T
  std::string typeName;  // NewFile: the Name of the type of T's extension

  // The reference name the Paste command offers, or uses for a new reference:
  // "COPY_OF_" + T for a copy, T + "_ref" for a file, T itself for a new reference.
  std::string DefaultRef() const;
};

PastePlan ClassifyPaste(const AppState& state, const std::string& text);

// Why pasting the plan under the new reference name `ref` would store nothing
// (exclamation): the name has a double quote or is taken; a file name with a double quote
// cannot be kept by the site file either; the original of a copy must still exist.
std::optional<Refusal> CheckPaste(const AppState& state, const PastePlan& plan, const std::string& ref);

// Adds the pasted object named `ref`, unless CheckPaste refuses. A copy receives its
// original's type, texts, file name (both then name the same file), dates, attributes and
// children, and, when sameParents, its parents; without them it is a root. A file object
// gets T as its file name and the type's name (not its attributes); a new reference has
// neither. Both are created now and never generated or installed. Marks the site changed.
std::optional<Refusal> DoPaste(AppState& state, const PastePlan& plan, const std::string& ref,
                               bool sameParents);

// Paste: classifies the clipboard's text, asks what its kind asks (the new name of a copy,
// whether to insert a file and under which name, whether to insert a new reference,
// whether a copy keeps its original's parents), shows a refusal, and pastes. The new
// reference name, or empty when nothing was pasted.
std::string PasteCmd(AppState& state);

}  // namespace tessarin
