/*
 * Finds, adds, copies and removes the site's objects by reference name, and tests whether a new
 * link would close a loop. GetObj hands out an object even when the name is unknown, so callers
 * check it with IsValidObj; a change made to such a fresh object reaches nothing in the site.
 * Links are names listed by both the parent and the child, which is why removal edits the
 * neighbours and the loop test looks in both directions.
 */
#include "model/siteops.h"

#include <unordered_set>
#include <vector>

#include "model/treewalk.h"

namespace tessarin {

int FindObjIndex(const AppState& state, const std::string& ref) { return state.SiteObjects.FindIndex(ref); }

Lookup<WebObj> GetObj(AppState& state, const std::string& ref) {
  const int index = FindObjIndex(state, ref);
  // Positions start at 1, so 0 is free to mean that no object has the name, and Item is not called
  // with it.
  return index ? Lookup<WebObj>::Stored(state.SiteObjects.Item(index)) : Lookup<WebObj>::Fresh();
}

Lookup<const WebObj> GetObj(const AppState& state, const std::string& ref) {
  const int index = FindObjIndex(state, ref);
  return index ? Lookup<const WebObj>::Stored(state.SiteObjects.Item(index)) : Lookup<const WebObj>::Fresh();
}

bool IsValidObj(const WebObj& obj) { return !obj.RefName.empty(); }

void RemoveObj(AppState& state, const std::string& ref) {
  const int index = FindObjIndex(state, ref);
  if (index == 0) return;
  const WebObj& gone = state.SiteObjects.Item(index);
  const std::string name = gone.RefName;
  // The neighbours are unlinked while the object is still stored, because its own lists say who
  // they are. After RemoveAt the reference `gone` must not be used.
  for (const std::string& child : std::vector<std::string>(gone.Children()))
    GetObj(state, child)->RemoveParent(name);
  for (const std::string& parent : std::vector<std::string>(gone.Parents()))
    GetObj(state, parent)->RemoveChild(name);
  state.SiteObjects.RemoveAt(index);
}

void CopyObj(AppState& state, const WebObj& source, WebObj& destination) {
  if (&source == &destination) return;  // copying an object onto itself would drop its links
  // A destination that already has a name keeps it, so an object can be copied under a new one.
  if (destination.RefName.empty()) destination.RefName = source.RefName;
  destination.ObjType = source.ObjType;
  destination.Name = source.Name;
  destination.Filename = source.Filename;
  destination.RefVal = source.RefVal;
  destination.CrDate = source.CrDate;
  destination.Updated = source.Updated;
  destination.AttrUpdated = source.AttrUpdated;
  destination.Generated = source.Generated;
  destination.Uploaded = source.Uploaded;
  destination.GenFileSize = source.GenFileSize;
  destination.fShowChildren = source.fShowChildren;
  destination.InstanceOf = source.InstanceOf;
  destination.AttribExpr = source.AttribExpr;

  destination.RelinkAs(state, source);
  destination.RemoveAttribList(source.NoOfAttribs());
  for (int i = 1; i <= source.NoOfAttribs(); ++i)
    destination.AddAttrib(source.GetAttrib(i), source.GetAttribValue(i));
}

// With A the parent of B and B the parent of C, making A a child of C walks up from C to B and
// then A, which is the target, so the answer is true.
bool CreatesLoop(const AppState& state, const WebObj& parent, const WebObj& child) {
  const std::string& target = child.RefName;
  if (target == parent.RefName) return true;

  // Up through the ancestors of `parent`, each searched once. A link back to an object on
  // the walk's path is a loop already in the graph; it answers True as well.
  bool loops = false;
  std::unordered_set<const WebObj*> searched;
  WalkTree(
      state, parent, TreeLinks::Parents,
      [&](const WebObj& obj, int depth) {
        // Depth 0 is the starting object, compared above already. The validity test keeps the
        // nameless object of a dangling link from matching an empty name.
        if (depth > 0 && IsValidObj(obj) && obj.RefName == target) {
          loops = true;
          return TreeStep::Stop;
        }
        // An object reached by a second route is not searched again; otherwise shared ancestors
        // would multiply the work.
        return searched.insert(&obj).second ? TreeStep::Descend : TreeStep::Skip;
      },
      kNoLeave,
      [&loops](const auto&, const WebObj&) {
        loops = true;
        return true;
      });
  if (loops) return true;
  // Objects seen on the way up had only their parent links followed, so they must be open to the
  // walk down.
  searched.clear();

  // A link that only one side lists counts as well: down from the child along the child
  // links, as the grid and the loop check follow them, the parent must not be reached.
  WalkTree(
      state, child, TreeLinks::Children,
      [&](const WebObj& obj, int depth) {
        if (depth > 0 && IsValidObj(obj) && obj.RefName == parent.RefName) {
          loops = true;
          return TreeStep::Stop;
        }
        return searched.insert(&obj).second ? TreeStep::Descend : TreeStep::Skip;
      },
      kNoLeave, kNoLoop);
  // The walk down passes over loops already among the child links; only reaching the parent counts
  // there.
  return loops;
}

std::string AskNewRef(AppState& state, const std::string& ref, const std::string& prompt) {
  std::string title = "Enter New REF";
  const std::string shownPrompt = prompt.empty() ? prompt : prompt + "\r\n";
  // For "HOME" the box offers "COPY_OF_HOME". The same default returns after a refused answer,
  // while the title changes to say why it was refused.
  const std::string defaultText = "COPY_OF_" + ref;
  for (;;) {
    const std::string answer = state.ui.InputBox(shownPrompt, "Tessarin: " + title, defaultText);
    if (answer.empty()) return {};
    if (answer == kDamagedRefName) {
      title = answer + " is the name of an unreadable object. Try again";
    } else if (!IsValidObj(*GetObj(state, answer))) {
      return answer;
    } else {
      title = answer + " Already exists. Try again";
    }
  }
}

WebObj& AddObj(AppState& state, const std::string& typeName) {
  WebObj& obj = state.SiteObjects.AppendFresh();
  obj.CrDate = state.Now();
  // Copied rather than read from the clock again, so both dates are equal on a new object.
  obj.Updated = obj.CrDate;
  obj.Generated = NeverDate();
  obj.Uploaded = NeverDate();
  obj.InheritAttribs(*GetType(state.TypeTable, typeName));
  return obj;
}

}  // namespace tessarin
