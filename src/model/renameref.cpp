/*
 * Changes the reference name of objects, which is also the key by which other objects link to
 * them. The command asks for each name and hands it to RenameRef, which runs every check before
 * its first change, so a refusal leaves the site as it was. Links are names kept on both sides, so
 * each neighbour's list has to be rewritten along with the object.
 */
#include "model/renameref.h"

#include "model/siteops.h"

namespace tessarin {

std::optional<Refusal> CheckNewRefName(const AppState& state, const std::string& ref) {
  if (ref.find('"') != std::string::npos) return Refusal{kRefQuotesText, MsgStyle::Exclamation};
  if (ref == kDamagedRefName) return Refusal{kRefDamagedText, MsgStyle::Exclamation};
  if (FindObjIndex(state, ref) != 0) return Refusal{kRefTakenText, MsgStyle::Exclamation};
  return std::nullopt;
}

std::optional<Refusal> RenameRef(AppState& state, const std::string& oldRef, const std::string& newRef) {
  const auto obj = GetObj(state, oldRef);
  if (!IsValidObj(*obj)) return Refusal{oldRef + " is not a valid Reference"};
  if (auto refusal = CheckNewRefName(state, newRef)) return refusal;

  obj->RefName = newRef;
  // The name was written straight into the object, so the list is told before the lookups below go
  // by name.
  state.SiteObjects.NamesChanged();
  // Runs over a copy, so no change to a link list can disturb the iteration.
  for (const std::string& child : std::vector<std::string>(obj->Children())) {
    const auto linked = GetObj(state, child);
    linked->RemoveParent(oldRef);
    linked->AddParent(newRef);
  }
  for (const std::string& parent : std::vector<std::string>(obj->Parents())) {
    const auto linked = GetObj(state, parent);
    linked->RemoveChild(oldRef);
    linked->AddChild(newRef);
  }
  SiteSettings& options = state.SiteOptions;
  if (options.NewToken == oldRef) options.NewToken = newRef;
  if (options.UpdatedToken == oldRef) options.UpdatedToken = newRef;
  state.fSiteChanged = true;
  return std::nullopt;
}

bool ChangeRefNameCmd(AppState& state, const std::vector<std::string>& selection,
                      std::vector<std::pair<std::string, std::string>>* renames) {
  bool renamed = false;
  for (const std::string& ref : selection) {
    if (ref.empty() || FindObjIndex(state, ref) == 0) continue;
    const std::string answer =
        state.ui.InputBox("Enter new Reference for " + ref, "Tessarin: Change Ref Name", ref);
    if (answer.empty()) break;
    if (const auto refusal = RenameRef(state, ref, answer)) {
      state.ui.MessageBox(refusal->text, refusal->style);
      // Rows renamed earlier keep their new names, and the result still reports them.
      break;
    }
    renamed = true;
    if (renames != nullptr) renames->emplace_back(ref, answer);
  }
  return renamed;
}

}  // namespace tessarin
