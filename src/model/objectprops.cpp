#include "model/objectprops.h"

#include "model/autoadd.h"
#include "model/renameref.h"
#include "model/siteops.h"
#include "model/templatecopy.h"
#include "model/textutil.h"
#include "model/typetable.h"
#include "platform/dirlist.h"
#include "platform/filecopy.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

// The working copy as OK writes it over a stored object: what the dialog edits comes from
// the copy; the parents, and the fields the dialog cannot edit, from the object as it is
// now, since the main window may have changed them while the dialog was open.
WebObj MergedForStore(const WebObj& edited, const WebObj& current) {
  WebObj merged;
  merged.RefName = edited.RefName;
  merged.ObjType = edited.ObjType;
  merged.Name = edited.Name;
  merged.Filename = edited.Filename;
  merged.RefVal = edited.RefVal;
  merged.AttribExpr = edited.AttribExpr;
  merged.CrDate = current.CrDate;
  merged.Updated = current.Updated;
  merged.AttrUpdated = current.AttrUpdated;
  merged.Generated = current.Generated;
  merged.Uploaded = current.Uploaded;
  merged.GenFileSize = current.GenFileSize;
  merged.fShowChildren = current.fShowChildren;
  merged.InstanceOf = current.InstanceOf;
  merged.AddChildren(edited.Children());
  merged.AddParents(current.Parents());
  for (int i = 1; i <= edited.NoOfAttribs(); ++i)
    merged.AddAttrib(edited.GetAttrib(i), edited.GetAttribValue(i));
  return merged;
}

// Step 2 of OK: false when the dialog must stay open.
bool MakeMissingFile(AppState& state, const PropertiesInput& in) {
  // An empty File Name names the source directory itself: there is no file to make.
  if (in.Filename.empty()) return true;
  const std::string path = JoinNativePath(state.SiteOptions.SrcDir, in.Filename);
  const PathKind kind = GetPathKind(path);
  const bool folder = in.ObjType == kFolderTypeName;
  // A folder name held by a regular file counts as present too, so no directory is attempted over
  // it; a file name held by a directory counts as missing and leads to the question.
  if (folder ? kind == PathKind::Directory || kind == PathKind::RegularFile : kind == PathKind::RegularFile)
    return true;

  MsgAnswer answer = MsgAnswer::No;
  if (in.missingFile == MissingFileAnswer::Yes) {
    answer = MsgAnswer::Yes;
  } else if (in.missingFile == MissingFileAnswer::Ask) {
    answer = folder
                 ? state.ui.MessageBox("Create directory " + in.Filename + "?", MsgStyle::YesNoCancelQuestion)
                 : state.ui.MessageBox(
                       "This object does not exist. Do you want to copy an existing file or template?",
                       MsgStyle::YesNoCancelQuestion);
  }
  // Cancel keeps the dialog open, while No, given here or beforehand, lets the object be stored
  // with its file still missing.
  if (answer == MsgAnswer::Cancel) return false;
  if (answer != MsgAnswer::Yes) return true;
  if (!folder) {
    if (in.missingFile == MissingFileAnswer::Yes) {
      CopyTemplateFrom(state, in.templatePath, in.Filename);
    } else {
      CopyTemplate(state, in.Filename, in.ObjType);
    }
    return true;
  }
  // Made beneath the source directory through no link on the way, as files are.
  if (StaysInside(in.Filename) &&
      MakeDirBeneath(ToNativePath(state.SiteOptions.SrcDir), ToNativePath(in.Filename)))
    return true;
  // Nothing was made; the user can correct the name or answer No.
  state.ui.MessageBox("Could not make directory " + path, MsgStyle::Exclamation);
  return false;
}

// UpdateTmpItem: the boxes and the child rows into the working copy, the children linked
// back. Rows that name no object (removed while the dialog was open) are dropped.
void UpdateTmpItem(AppState& state, WebObj& TmpItem, const PropertiesInput& in) {
  TmpItem.ObjType = in.ObjType;
  TmpItem.Name = in.Name;
  TmpItem.Filename = in.Filename;
  TmpItem.RefName = in.RefName;
  TmpItem.GenRefVal();
  TmpItem.RemoveChildList(state, 0);
  for (const std::string& child : in.Children) {
    const auto obj = GetObj(state, child);
    if (!obj.IsStored()) continue;
    TmpItem.AddChild(child);
    // The two sides of a link take different routes: the child goes into the working copy and
    // reaches the site with CopyObj, while the parent is entered at once in the stored child
    // object.
    obj->AddParent(in.RefName);
  }
}

}  // namespace

void InitNewTmpItem(const AppState& state, WebObj& TmpItem) {
  // The clock is read once, so both dates of a new object are equal.
  TmpItem.CrDate = state.Now();
  TmpItem.Updated = TmpItem.CrDate;
  TmpItem.Generated = NeverDate();
  TmpItem.Uploaded = NeverDate();
}

void InheritIfNoAttribs(const AppState& state, WebObj& TmpItem) {
  if (TmpItem.NoOfAttribs() == 0) TmpItem.InheritAttribs(*GetType(state.TypeTable, TmpItem.ObjType));
}

std::string TypeForFile(const AppState& state, const std::string& typeText, const std::string& fileName) {
  if (!typeText.empty() || fileName.empty()) return {};
  return GetTypeByExtension(state.TypeTable, fileName)->Name;
}

TypeChange ChangeType(AppState& state, WebObj& TmpItem, const std::string& text, bool fEdit) {
  if (text.empty() || text == TmpItem.ObjType) return TypeChange::Unchanged;
  const auto type = GetType(state.TypeTable, text);
  if (type->Name.empty()) {
    state.ui.MessageBox(text + " is not a valid type", MsgStyle::Exclamation);
    return TypeChange::Invalid;
  }
  // Set before the question, so answering No still changes the type and keeps only the attributes;
  // a new object is not asked.
  TmpItem.ObjType = type->Name;
  if (fEdit && state.ui.MessageBox("Do you want to re-initialise the attributes from this new Type?",
                                   MsgStyle::YesNoQuestion) != MsgAnswer::Yes) {
    return TypeChange::Kept;
  }
  TmpItem.RemoveAttribList(0);
  TmpItem.InheritAttribs(*type);
  return TypeChange::Reinitialised;
}

ChildCheck CheckNewChild(const AppState& state, const std::string& ref, const std::string& childRef) {
  const auto child = GetObj(state, childRef);
  if (!child.IsStored() || childRef.empty()) return ChildCheck::NotValid;
  // Compared by name, so this also catches a new object that is not in the site yet.
  if (childRef == ref) return ChildCheck::Loop;
  const auto self = GetObj(state, ref);
  // An object not yet stored has no ancestors in the site, so only a stored one is tested: if A
  // has the child B, offering A as a child of B gives Loop.
  return self.IsStored() && CreatesLoop(state, *self, *child) ? ChildCheck::Loop : ChildCheck::Accepted;
}

void ShowChildRefusal(AppState& state, ChildCheck check, const std::string& childRef) {
  if (check == ChildCheck::NotValid) state.ui.MessageBox(childRef + " is not a valid Reference");
  if (check == ChildCheck::Loop) state.ui.MessageBox(kLoopText);
}

RelativeName RelativeToSrcDir(const std::string& SrcDir, const std::string& chosen) {
  // The slash at the end keeps a sibling directory out: with the prefix /w/src/, the path
  // /w/src2/a.gif is outside, while /w/src/img/a.gif becomes img\a.gif.
  const std::string prefix = ToNativePath(SrcDir) + "/";
  if (chosen.size() <= prefix.size() || chosen.compare(0, prefix.size(), prefix) != 0) return {chosen, false};
  std::string rest = chosen.substr(prefix.size());
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  return {rest, true};
}

std::optional<std::string> BrowseForFile(AppState& state, const std::string& typeText) {
  if (typeText == kFolderTypeName) return std::nullopt;
  const std::string filter = TypeFileFilter(typeText, GetTypeExtension(state.TypeTable, typeText));
  const std::string chosen = state.ui.FileDialog(filter, FileDialogMode::Open);
  if (chosen.empty()) return std::nullopt;
  const RelativeName name = RelativeToSrcDir(state.SiteOptions.SrcDir, chosen);
  if (!name.inside) {
    state.ui.MessageBox(chosen + " is not in the source directory " + state.SiteOptions.SrcDir +
                        ". This will cause problems for processes that act on this filename.");
  }
  return name.file;
}

StoreOutcome StoreProperties(AppState& state, WebObj& TmpItem, const PropertiesInput& in, bool fEdit) {
  if (in.RefName.empty()) {
    state.ui.MessageBox("You must enter a REFERENCE value for an object");
    return StoreOutcome::Stayed;
  }
  if (in.RefName == kDamagedRefName) {
    state.ui.MessageBox(kRefDamagedText, MsgStyle::Exclamation);
    return StoreOutcome::Stayed;
  }
  // An edited object is found by the Token Name in the input, so that name must still be in the
  // site.
  if (fEdit && !GetObj(state, in.RefName).IsStored()) {
    state.ui.MessageBox("The object " + in.RefName +
                            " is no longer in the site: it was removed or renamed while this dialog "
                            "was open. Nothing was stored.",
                        MsgStyle::Exclamation);
    return StoreOutcome::Stayed;
  }
  for (const std::string& child : in.Children) {
    // Only Loop refuses here; a child that no longer exists passes and is dropped later by
    // UpdateTmpItem.
    if (CheckNewChild(state, in.RefName, child) == ChildCheck::Loop) {
      ShowChildRefusal(state, ChildCheck::Loop, child);
      return StoreOutcome::Stayed;
    }
  }
  // The refusals above touch neither disk nor site, and coming first they spare the user a
  // question about a file for input they reject.
  if (!MakeMissingFile(state, in)) return StoreOutcome::Stayed;

  if (!fEdit && IsValidObj(*GetObj(state, in.RefName))) {
    state.ui.MessageBox("There is already an Object with Token Name " + in.RefName +
                        ". This must be unique.");
    return StoreOutcome::Stayed;
  }
  // The lookup is a temporary, so the reference outlives it only for a stored object, which is
  // what the presence check above establishes. A new object is appended here, after the last point
  // at which OK can be refused.
  WebObj& target = fEdit ? *GetObj(state, in.RefName) : AddObj(state, in.ObjType);
  UpdateTmpItem(state, TmpItem, in);
  if (fEdit) {
    // The merge reads target's parents and dates, and is complete before CopyObj overwrites them.
    CopyObj(state, MergedForStore(TmpItem, target), target);
  } else {
    // A new object has nothing in the site to preserve, so its working copy is taken whole, dates
    // included.
    CopyObj(state, TmpItem, target);
  }
  if (in.ObjType == kFolderTypeName && in.fAutoAdd) AutoAdd(state, target, in.Filename);
  state.fSiteChanged = true;
  // Stamped after the copy, which has just written an older date here.
  target.Updated = state.Now();
  return StoreOutcome::Stored;
}

}  // namespace tessarin
