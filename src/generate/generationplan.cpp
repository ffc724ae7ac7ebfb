/*
 * Works out what a generation command would do, as a list of steps, without generating anything.
 * Both plan makers feed objects to one planner, which walks an object's children when the option
 * asks for it and decides each object after those below it. Planned stamps carry each decision
 * forward, so a later object is judged as if the earlier ones had already been made. DueObjects
 * and MarkDueRows reuse the full plan to show what is due.
 */
#include "generate/generationplan.h"

#include <unordered_map>

#include "model/appstate.h"
#include "model/duereason.h"
#include "model/siteops.h"
#include "model/treewalk.h"
#include "model/typetable.h"
#include "platform/paths.h"

namespace tessarin {

std::vector<std::string> GenerationPlan::DueRefs() const {
  std::vector<std::string> refs;
  for (const GenerationStep& step : steps) {
    if (step.kind == GenerationStep::Kind::Generate) refs.push_back(step.obj->RefName);
  }
  return refs;
}

std::vector<DueObject> GenerationPlan::Due() const {
  std::vector<DueObject> due;
  for (const GenerationStep& step : steps) {
    if (step.kind == GenerationStep::Kind::Generate) due.push_back({step.obj->RefName, step.reason});
  }
  return due;
}

void GenerationPlanner::Decide(WebObj& obj, std::vector<GenerationStep>& steps) {
  std::string reason = RegenerateReason(state_, obj, stamps_);
  if (reason.empty()) return;
  // A generated file is written only inside the source directory.
  const auto type = GetType(state_.TypeTable, obj.ObjType);
  if (!type->GenerateExt.empty() && !StaysInside(obj.Filename)) {
    steps.push_back({GenerationStep::Kind::Refuse, &obj, std::move(reason)});
    return;
  }
  steps.push_back({GenerationStep::Kind::Generate, &obj, std::move(reason)});
  // Must come after the reason is taken and before the next object is decided, because a parent
  // that follows is judged against this planned stamp. A refused object returns earlier and leaves
  // no planned stamp.
  stamps_.Generate(obj);
}

void GenerationPlanner::Add(WebObj& obj, std::vector<GenerationStep>& steps) {
  if (!IsValidObj(obj) || !decided_.insert(&obj).second) return;
  if (!state_.ProgramOptions.fGenerateChildren) {
    Decide(obj, steps);
    return;
  }
  WalkTree(
      state_, obj, TreeLinks::Children,
      [this](WebObj& reached, int depth) {
        // The starting object is already in decided_, put there by Add, so inserting it again here
        // would fail and skip its whole tree.
        if (depth == 0) return TreeStep::Descend;
        // A name that matches no object has nothing to generate.
        if (!IsValidObj(reached) || !decided_.insert(&reached).second) return TreeStep::Skip;
        return TreeStep::Descend;
      },
      [this, &steps](WebObj& done, int) { Decide(done, steps); }, kNoLoop);
}

GenerationPlan MakeGenerateObjectPlan(AppState& state, const std::vector<std::string>& selection) {
  PlannedStamps stamps(state.Now());
  GenerationPlanner planner(state, stamps);
  GenerationPlan plan;
  for (const std::string& ref : selection) {
    if (ref.empty()) continue;
    const auto obj = GetObj(state, ref);
    if (!obj.IsStored()) continue;
    planner.Add(*obj, plan.steps);
    // Added even when the object gave no step of its own, so a selection of three stored objects
    // with nothing due gives three Yields and nothing else.
    plan.steps.push_back({GenerationStep::Kind::Yield, nullptr, {}});
  }
  return plan;
}

GenerationPlan MakeGenerateAllPlan(AppState& state) {
  PlannedStamps stamps(state.Now());
  GenerationPlanner planner(state, stamps);
  GenerationPlan plan;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    planner.Add(state.SiteObjects.Item(i), plan.steps);
    plan.steps.push_back({GenerationStep::Kind::Yield, nullptr, {}});
  }
  return plan;
}

std::vector<DueObject> DueObjects(AppState& state) {
  const GenerationPlan plan = MakeGenerateAllPlan(state);
  // Holds pointers to the reasons inside plan, which stays alive and unchanged until the list is
  // built.
  std::unordered_map<const WebObj*, const std::string*> planned;
  for (const GenerationStep& step : plan.steps) {
    if (step.kind == GenerationStep::Kind::Generate) planned.emplace(step.obj, &step.reason);
  }
  std::vector<DueObject> due;
  // Goes through the site again because the plan may put children before their parents, while this
  // list follows site order.
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    if (const auto it = planned.find(&obj); it != planned.end()) {
      due.push_back({obj.RefName, *it->second});
    } else if (IsValidObj(obj) && obj.ReInstall(state)) {
      due.push_back({obj.RefName, obj.Generated > obj.Uploaded ? "generated, not installed"
                                                               : "a parent was installed since"});
    }
  }
  return due;
}

void MarkDueRows(AppState& state, std::vector<GridRow>& rows) {
  std::unordered_map<std::string, std::string> reasons;
  for (DueObject& due : DueObjects(state)) reasons.emplace(std::move(due.ref), std::move(due.reason));
  for (GridRow& row : rows) {
    const auto it = reasons.find(row.RefName);
    row.Due = it == reasons.end() ? std::string() : it->second;
  }
}

}  // namespace tessarin
