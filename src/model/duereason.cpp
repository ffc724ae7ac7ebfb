#include "model/duereason.h"

#include "model/appstate.h"
#include "model/plannedstamps.h"
#include "model/typetable.h"
#include "model/webobj.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

// Stamp of a linked object as the plan sees it; a name that matches no object stands for
// a fresh object, whose dates are all the zero date.
DateTime PlannedGenerated(const AppState& state, const std::string& ref, const PlannedStamps& planned) {
  const int index = state.SiteObjects.FindIndex(ref);
  return index == 0 ? DateTime{0} : planned.Generated(state.SiteObjects.Item(index));
}

// A marker counts only with days set and a token that names an object: without one there
// is no marker text, and its days must not make pages due.
bool MarkerIsSet(const AppState& state, int days, const std::string& token) {
  return days > 0 && !token.empty() && state.SiteObjects.FindIndex(token) != 0;
}

std::string Minutes(DateTime stamp) { return FormatIso(stamp).substr(0, 16); }

bool IsInclude(const AppState& state, const WebObj& obj) {
  return GetType(state.TypeTable, obj.ObjType)->fInclude;
}

// The object's own dates and its children's.
std::string DateReason(const AppState& state, const WebObj& obj, const PlannedStamps& planned) {
  if (obj.Updated > obj.Generated) return "updated";
  if (!obj.Children().empty()) {
    for (const std::string& child : obj.Children()) {
      if (PlannedGenerated(state, child, planned) > obj.Generated) return "child " + child + " generated";
    }
    return {};
  }
  // A childless object generated while it still carried a marker that has since lapsed.
  const SiteSettings& site = state.SiteOptions;
  if (MarkerIsSet(state, site.NewDays, site.NewToken) && AddDays(obj.CrDate, site.NewDays) > obj.Generated &&
      !obj.IsNew(state))
    return "no longer new";
  if (MarkerIsSet(state, site.UpdatedDays, site.UpdatedToken) &&
      AddDays(obj.Updated, site.UpdatedDays) > obj.Generated && !obj.IsUpdated(state))
    return "no longer updated";
  return {};
}

std::string UseReason(const AppState& state, const WebObj& page, int name, const PlannedStamps& planned) {
  int& index = planned.UsedPlace(name);
  const std::string& ref = state.Uses.NameOf(name);
  if (index < 0) index = state.SiteObjects.FindIndex(ref);
  if (index == 0) return "uses " + ref + ", no longer in the site";
  const WebObj& used = state.SiteObjects.Item(index);
  if (&used == &page) return {};
  if (used.Updated > page.Generated) return "uses " + ref + ", updated " + Minutes(used.Updated);
  if (used.AttrUpdated > page.Generated)
    return "uses " + ref + ", attributes updated " + Minutes(used.AttrUpdated);
  if (used.CrDate > page.Generated) return "uses " + ref + ", created " + Minutes(used.CrDate);
  if (IsInclude(state, used) && planned.FileTime(used, state.SiteOptions.SrcDir) > page.Generated)
    return "uses " + ref + ", file changed";
  return {};
}

std::string AnyFragmentReason(const AppState& state, const WebObj& page, const PlannedStamps& planned) {
  PlannedStamps::NewestFile& newest = planned.NewestInclude();
  if (!newest.known) {
    newest.known = true;
    for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
      const WebObj& obj = state.SiteObjects.Item(i);
      if (obj.Filename.empty() || !IsInclude(state, obj)) continue;
      const DateTime time = planned.FileTime(obj, state.SiteOptions.SrcDir);
      if (time > newest.time) newest = {true, time, obj.RefName};
    }
  }
  return newest.time > page.Generated ? "fragment " + newest.ref + " changed" : std::string();
}

}  // namespace

std::string RegenerateReason(const AppState& state, const WebObj& obj, const PlannedStamps& planned) {
  if (obj.Filename == "fred") return {};
  std::string reason = DateReason(state, obj, planned);
  if (!reason.empty() || obj.Filename.empty() || GetType(state.TypeTable, obj.ObjType)->GenerateExt.empty())
    return reason;
  if (PlannedStamps::ModifiedTime(JoinNativePath(state.SiteOptions.SrcDir, obj.Filename)) > obj.Generated)
    return "source changed";
  const std::vector<int>* uses = state.Uses.Find(obj.RefName);
  if (uses == nullptr) return AnyFragmentReason(state, obj, planned);
  for (const int name : *uses) {
    reason = UseReason(state, obj, name, planned);
    if (!reason.empty()) return reason;
  }
  return {};
}

}  // namespace tessarin
