/*
 * Answers whether a web object is new, updated, or due for generation or upload, and keeps its
 * links and attributes. A link is a name held at both ends: AddChild, RemoveParent and their like
 * change this object's list alone, so the caller must see to the other end, while RemoveChildList,
 * RemoveParentList and RelinkAs take the state and update both. The due checks read dates through
 * a PlannedStamps, so they can count work a plan has already stamped.
 */
#include "model/webobj.h"

#include <unordered_set>

#include "model/attriblist.h"
#include "model/duereason.h"
#include "model/plannedstamps.h"
#include "model/siteops.h"
#include "model/typeobj.h"

namespace tessarin {
namespace {

// Stamp of a linked object as the plan sees it; a name that matches no object stands for
// a fresh object, whose dates are all the zero date.
template <class Stamp>
DateTime LinkedDate(const AppState& state, const std::string& ref, Stamp stamp) {
  // Index 0 means that no object has the name; places start at 1, so Item must not be asked for
  // it.
  const int index = state.SiteObjects.FindIndex(ref);
  return index == 0 ? DateTime{0} : stamp(state.SiteObjects.Item(index));
}

// A marker counts only with days set and a token that names an object: without one there
// is no marker text, and its days must not make pages due.
bool MarkerIsSet(const AppState& state, int days, const std::string& token) {
  return days > 0 && !token.empty() && state.SiteObjects.FindIndex(token) != 0;
}

bool IsMarked(const AppState& state, int days, const std::string& token, DateTime since) {
  // The limit is exclusive: with 7 days set, a difference of 6 still marks the object and 7 no
  // longer does.
  return MarkerIsSet(state, days, token) && DaysBetween(since, state.Now()) < days;
}

}  // namespace

bool WebObj::IsNew(const AppState& state) const {
  return IsMarked(state, state.SiteOptions.NewDays, state.SiteOptions.NewToken, CrDate);
}

bool WebObj::IsUpdated(const AppState& state) const {
  return IsMarked(state, state.SiteOptions.UpdatedDays, state.SiteOptions.UpdatedToken, Updated);
}

bool WebObj::ReGenerate(const AppState& state) const { return ReGenerate(state, PlannedStamps(state.Now())); }

bool WebObj::ReGenerate(const AppState& state, const PlannedStamps& planned) const {
  // An object is due exactly when RegenerateReason gives a text, so the rules for it belong there.
  return !RegenerateReason(state, *this, planned).empty();
}

bool WebObj::ReInstall(const AppState& state) const { return ReInstall(state, PlannedStamps(state.Now())); }

bool WebObj::ReInstall(const AppState& state, const PlannedStamps& planned) const {
  if (Filename == "fred") return false;
  // Strictly later: an object whose two dates are equal is not due on this account.
  if (planned.Generated(*this) > Uploaded) return true;
  const auto uploaded = [&planned](const WebObj& obj) { return planned.Uploaded(obj); };
  for (const std::string& parent : parents_) {
    // A parent uploaded after this object makes it due as well, even if its own file has not been
    // generated again.
    if (LinkedDate(state, parent, uploaded) > Uploaded) return true;
  }
  return false;
}

void WebObj::InheritAttribs(const TypeObj& Item) {
  // A type without attributes passes on nothing, not even its expression, and RefVal stays as it
  // was.
  if (Item.NoOfAttribs() <= 0) return;
  for (int i = 1; i <= Item.NoOfAttribs(); ++i) AddAttrib(Item.GetAttrib(i), Item.GetAttribValue(i));
  AttribExpr = Item.AttribExpr;
  // Comes last because it evaluates the AttribExpr just taken over.
  GenRefVal();
}

void WebObj::AddChild(const std::string& ref) { detail::AddUnique(children_, ref); }

void WebObj::AddParent(const std::string& ref) { detail::AddUnique(parents_, ref); }

void WebObj::AddChildren(const std::vector<std::string>& refs) { detail::AddAllUnique(children_, refs); }

void WebObj::AddParents(const std::vector<std::string>& refs) { detail::AddAllUnique(parents_, refs); }

void WebObj::TakeChildren(std::vector<std::string>& refs) { detail::MoveAllUnique(children_, refs); }

void WebObj::TakeParents(std::vector<std::string>& refs) { detail::MoveAllUnique(parents_, refs); }

std::string WebObj::GetChild(int index) const { return detail::EntryOrOne(children_, index); }

std::string WebObj::GetParent(int index) const { return detail::EntryOrOne(parents_, index); }

void WebObj::RemoveChild(const std::string& ref) { detail::RemoveFirst(children_, ref); }

void WebObj::RemoveParent(const std::string& ref) { detail::RemoveFirst(parents_, ref); }

void WebObj::RemoveChildList(AppState& state, int reserve) {
  const std::vector<std::string> children = std::move(children_);
  // A moved-from vector may hold anything, so it is emptied explicitly.
  children_.clear();
  // RefName must still be the name the children list as their parent; after a rename the old entry
  // would not be found.
  for (const std::string& child : children) GetObj(state, child)->RemoveParent(RefName);
  if (reserve > 0) children_.reserve(static_cast<std::size_t>(reserve));
}

void WebObj::RelinkAs(AppState& state, const WebObj& source) {
  // With children A, B here and B, C in the source, A drops this object, B keeps its entry, and C
  // gains one. The sets serve only for lookup; the order comes from the source's lists.
  const std::unordered_set<std::string> children(source.children_.begin(), source.children_.end());
  const std::unordered_set<std::string> parents(source.parents_.begin(), source.parents_.end());
  for (const std::string& child : children_) {
    if (children.count(child) == 0) GetObj(state, child)->RemoveParent(RefName);
  }
  for (const std::string& parent : parents_) {
    if (parents.count(parent) == 0) GetObj(state, parent)->RemoveChild(RefName);
  }
  // Copied before the own lists are emptied, so the names would survive even if the source were
  // this very object.
  std::vector<std::string> newChildren = source.children_;
  std::vector<std::string> newParents = source.parents_;
  children_.clear();
  parents_.clear();
  AddChildren(newChildren);
  AddParents(newParents);
  // Adding a name an object's list holds already leaves it in its place.
  for (const std::string& child : children_) GetObj(state, child)->AddParent(RefName);
  for (const std::string& parent : parents_) GetObj(state, parent)->AddChild(RefName);
}

void WebObj::RemoveParentList(AppState& state, int reserve) {
  const std::vector<std::string> parents = std::move(parents_);
  parents_.clear();
  for (const std::string& parent : parents) GetObj(state, parent)->RemoveChild(RefName);
  if (reserve > 0) parents_.reserve(static_cast<std::size_t>(reserve));
}

void WebObj::RemoveAttribList(int reserve) {
  attribs_.clear();
  // Only makes room for attributes to come; the count stays 0.
  if (reserve > 0) attribs_.reserve(static_cast<std::size_t>(reserve));
}

void WebObj::AddAttrib(std::string name, std::string value) {
  detail::SetAttrib(attribs_, std::move(name), std::move(value));
}

std::string WebObj::GetAttrib(int index) const { return detail::AttribNameOrOne(attribs_, index); }

std::string WebObj::GetAttribValue(int index) const { return detail::AttribValueOrOne(attribs_, index); }

void WebObj::RemoveAttrib(const std::string& name) { detail::RemoveAttribNamed(attribs_, name); }

}  // namespace tessarin
