#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/appstate.h"
#include "model/textutil.h"
#include "model/webobj.h"

namespace tessarin {

// The decisions of the object properties dialog, shared with the batch command. The
// dialog edits a working copy (TmpItem) and these functions change it, ask through the
// services and write it into the site.

// A new object's working copy: created and updated now, never generated or installed.
void InitNewTmpItem(const AppState& state, WebObj& TmpItem);
// An existing object's working copy that has no attributes receives its type's.
void InheritIfNoAttribs(const AppState& state, WebObj& TmpItem);

enum class TypeChange {
  Unchanged,      // empty, or the type the working copy has: nothing was done
  Invalid,        // no type has that name: reported, the working copy is unchanged
  Kept,           // the type was taken, the user kept the attributes
  Reinitialised,  // the type was taken with its attributes and expression
};
// The Type box was left with `text`. An existing object (fEdit) asks before its
// attributes are replaced by the type's.
TypeChange ChangeType(AppState& state, WebObj& TmpItem, const std::string& text, bool fEdit);
// The type a file name suggests while the type box is empty: the type of the file's
// extension; empty when the box holds a type already or no type has that extension.
std::string TypeForFile(const AppState& state, const std::string& typeText, const std::string& fileName);

enum class ChildCheck { Accepted, NotValid, Loop };
// Whether `childRef` may join the child list of the object whose Token Name is `ref`: it
// must name an object, and must be neither the object itself nor one of its ancestors as
// the site holds them now.
ChildCheck CheckNewChild(const AppState& state, const std::string& ref, const std::string& childRef);
// Shows why a child was refused (nothing for Accepted).
void ShowChildRefusal(AppState& state, ChildCheck check, const std::string& childRef);

// The file the user picked with Browse for an object of type `typeText`, as the File Name
// box should show it; nothing for a folder object or when no file was chosen. A file
// outside the source directory keeps its full path and is reported.
std::optional<std::string> BrowseForFile(AppState& state, const std::string& typeText);

// A path chosen in the file dialog as the File Name box shows it: inside the source
// directory (a leading SrcDir + "/", compared exactly) the rest in the backslash form of
// stored names; outside it, the path unchanged, with `inside` false.
struct RelativeName {
  std::string file;
  bool inside = false;
};
RelativeName RelativeToSrcDir(const std::string& SrcDir, const std::string& chosen);

// How OK treats an object whose file is missing: the dialog asks; the batch command has
// answered beforehand, No, or Yes with the template file to copy.
enum class MissingFileAnswer { Ask, No, Yes };

// What the dialog's controls hold when OK is pressed.
struct PropertiesInput {
  std::string ObjType;                // comType
  std::string RefName;                // txtRef
  std::string Filename;               // txtFile
  std::string Name;                   // txtDesc
  std::vector<std::string> Children;  // lstChild, in order
  bool fAutoAdd = false;              // chkAutoAdd, shown and checked
  MissingFileAnswer missingFile = MissingFileAnswer::Ask;
  std::string templatePath;  // the file a Yes copies, when answered beforehand
};

enum class StoreOutcome {
  Stored,  // the object is in the site; the dialog closes
  Stayed,  // refused or cancelled, with the reason shown; the dialog stays open
};

// OK: checks the Token Name, the object's presence and the children, makes the missing
// file or directory when the user wants it, then writes the working copy into the site
// (a new object is appended), links the children, adds a folder's files when fAutoAdd,
// and stamps the object updated.
StoreOutcome StoreProperties(AppState& state, WebObj& TmpItem, const PropertiesInput& in, bool fEdit);

}  // namespace tessarin
