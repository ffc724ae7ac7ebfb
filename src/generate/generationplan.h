#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "model/griddrawing.h"
#include "model/plannedstamps.h"

namespace tessarin {

class AppState;
class WebObj;

// One step of a generation command.
struct GenerationStep {
  enum class Kind {
    Generate,  // the object is due: make its generated file (if it has one) and stamp it
    Refuse,    // the object is due but its file name leads outside the source directory
    Yield,     // one selected object is done: let pending events run, stop on Cancel
  };
  Kind kind;
  WebObj* obj;         // null for Yield
  std::string reason;  // why the object is due (RegenerateReason); empty for Yield
};

// An object a command would act on, and why.
struct DueObject {
  std::string ref;
  std::string reason;

  bool operator==(const DueObject&) const = default;
};

// What a generation command will do, decided before anything is done.
struct GenerationPlan {
  std::vector<GenerationStep> steps;

  // The reference names of the objects it generates, in order.
  std::vector<std::string> DueRefs() const;
  // The same with the reason each is due.
  std::vector<DueObject> Due() const;
};

// Decides which objects generating an object makes, in GenerateObj's order: first, when
// the program option says so, the objects below it, each before its parent, depth first
// in child order; then the object itself, when ReGenerate finds it due. ReGenerate is asked
// as it will answer once the objects taken up before are stamped. Within one planner each
// object is decided once: one reached again along another path, or by a later command
// step, is passed over, and a link back up the current branch is not followed.
class GenerationPlanner {
 public:
  GenerationPlanner(AppState& state, PlannedStamps& stamps) : state_(state), stamps_(stamps) {}

  void Add(WebObj& obj, std::vector<GenerationStep>& steps);

 private:
  void Decide(WebObj& obj, std::vector<GenerationStep>& steps);

  AppState& state_;
  PlannedStamps& stamps_;
  std::unordered_set<const WebObj*> decided_;
};

// The plans of Generate Object on a selection (reference names in row order; empty and
// unknown names are skipped) and of Generate All Objects.
GenerationPlan MakeGenerateObjectPlan(AppState& state, const std::vector<std::string>& selection);
GenerationPlan MakeGenerateAllPlan(AppState& state);

// Every object that Generate All or Install All would act on, in site order, with the
// reason: the generation plan's objects, then each object already generated but not
// installed since ("generated, not installed"). Changes nothing.
std::vector<DueObject> DueObjects(AppState& state);

// Sets the Due text of each drawn row whose object DueObjects names, and clears the others.
void MarkDueRows(AppState& state, std::vector<GridRow>& rows);

}  // namespace tessarin
