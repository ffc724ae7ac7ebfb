/*
 * Puts a reference name on the clipboard and turns pasted text into a new object. ClassifyPaste
 * first sorts the text into a PastePlan: a copy of an existing object, a new file or a bare new
 * reference. PasteCmd takes that plan through the questions to the user, CheckPaste judges the
 * chosen name, and DoPaste appends the object and fills it according to the plan's kind.
 */
#include "model/pasteobject.h"

#include "model/renameref.h"
#include "model/siteops.h"
#include "model/typetable.h"

namespace tessarin {

void CopyCmd(AppState& state, const std::string& ref) {
  if (ref.empty()) return;
  const auto obj = GetObj(state, ref);
  if (IsValidObj(*obj)) state.ui.SetClipboardText(obj->RefName);
}

std::string PasteText(const std::string& clipboard) {
  std::string text = clipboard;
  // The pair is tested before the single characters, or "\r\n" would lose only its "\n". One line
  // end at most is removed.
  if (text.ends_with("\r\n")) {
    text.resize(text.size() - 2);
  } else if (text.ends_with('\n') || text.ends_with('\r')) {
    text.pop_back();
  }
  return text;
}

std::string PastePlan::DefaultRef() const {
  switch (kind) {
    case PasteKind::Copy:
      return "COPY_OF_" + text;
    case PasteKind::NewFile:
      // The dot stays here, unlike in AutoRefName: "logo.gif" gives "logo.gif_ref", not
      // "logo_gif_ref".
      return text + "_ref";
    case PasteKind::NewRef:
      return text;
    case PasteKind::Nothing:
      break;
  }
  return {};
}

PastePlan ClassifyPaste(const AppState& state, const std::string& text) {
  PastePlan plan;
  plan.text = text;
  if (text.empty()) return plan;
  // An existing reference wins over a file extension: if an object is itself named "a.html",
  // pasting that text copies the object instead of adding a file.
  if (IsValidObj(*GetObj(state, text))) {
    plan.kind = PasteKind::Copy;
    return plan;
  }
  const auto type = GetTypeByExtension(state.TypeTable, text);
  if (!type->Name.empty()) {
    plan.kind = PasteKind::NewFile;
    plan.typeName = type->Name;
    return plan;
  }
  plan.kind = PasteKind::NewRef;
  return plan;
}

std::optional<Refusal> CheckPaste(const AppState& state, const PastePlan& plan, const std::string& ref) {
  // The plan may be older than the site, so the source of a copy is looked up again.
  if (plan.kind == PasteKind::Copy && !IsValidObj(*GetObj(state, plan.text)))
    return Refusal{plan.text + " is not a valid Reference"};
  if (plan.kind == PasteKind::NewFile && plan.text.find('"') != std::string::npos)
    return Refusal{kRefQuotesText, MsgStyle::Exclamation};
  return CheckNewRefName(state, ref);
}

std::optional<Refusal> DoPaste(AppState& state, const PastePlan& plan, const std::string& ref,
                               bool sameParents) {
  if (plan.kind == PasteKind::Nothing) return std::nullopt;
  // Repeated here so that a caller other than PasteCmd is held to the same rules, and before
  // AddObj so that a refusal appends nothing.
  if (auto refusal = CheckPaste(state, plan, ref)) return refusal;
  const auto source = GetObj(state, plan.text);
  WebObj& obj = AddObj(state, "");
  obj.RefName = ref;
  // The name was changed in place, so the index must be rebuilt for a lookup to find its first
  // holder.
  state.SiteObjects.NamesChanged();
  if (plan.kind == PasteKind::Copy) {
    CopyObj(state, *source, obj);
    // The copy brings the source's parents along, so they can only be removed after it.
    if (!sameParents) obj.RemoveParentList(state, 0);
  } else if (plan.kind == PasteKind::NewFile) {
    obj.Filename = plan.text;
    obj.ObjType = plan.typeName;
  }
  state.fSiteChanged = true;
  return std::nullopt;
}

std::string PasteCmd(AppState& state) {
  UiServices& ui = state.ui;
  const PastePlan plan = ClassifyPaste(state, PasteText(ui.ClipboardText()));
  const std::string& T = plan.text;
  std::string ref;
  switch (plan.kind) {
    case PasteKind::Nothing:
      return {};
    case PasteKind::Copy:
      ref = AskNewRef(state, T, "Enter New REF to paste a copy of " + T);
      break;
    case PasteKind::NewFile:
      if (ui.MessageBox("Do you want to insert " + T + " as a new file", MsgStyle::YesNoQuestion) !=
          MsgAnswer::Yes)
        return {};
      ref = ui.InputBox("Enter REF to paste file " + T, "Tessarin: Paste Object", plan.DefaultRef());
      break;
    case PasteKind::NewRef:
      if (ui.MessageBox("Do you want to insert " + T + " as a new REF", MsgStyle::YesNoQuestion) !=
          MsgAnswer::Yes)
        return {};
      // The text itself becomes the reference, so no name is asked for.
      ref = plan.DefaultRef();
      break;
  }
  // An empty name ends the paste without a message.
  if (ref.empty()) return {};
  // Checked before the question about parents, so the user is not asked about a paste that would
  // be refused.
  if (const auto refusal = CheckPaste(state, plan, ref)) {
    ui.MessageBox(refusal->text, refusal->style);
    return {};
  }
  bool sameParents = true;
  // A source without parents has none to pass on, so the question is left out and the default has
  // no effect.
  if (plan.kind == PasteKind::Copy && GetObj(state, T)->NoOfParents() > 0) {
    sameParents = ui.MessageBox("Do you want " + ref + " to have the same parents as " + T,
                                MsgStyle::YesNoQuestion) == MsgAnswer::Yes;
  }
  DoPaste(state, plan, ref, sameParents);
  return ref;
}

}  // namespace tessarin
