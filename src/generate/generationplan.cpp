/*
 * Builds the ordered step list of a generation command without writing a file or stamping an
 * object. Add walks an object and what lies below it, Decide appends a step for each one that is
 * due, and the planned stamps carry each decision forward to the next. Both plan makers share one
 * planner across the whole command.
 */
#include "generate/generationplan.h"

#include "model/appstate.h"
#include "model/siteops.h"
#include "model/treewalk.h"
#include "model/typetable.h"
#include "platform/paths.h"

namespace tessarin {

std::vector<std::string> GenerationPlan::DueRefs() const {
  std::vector<std::string> refs;
  for (const GenerationStep& step : steps) {
    // The kind is tested first because a Yield has a null obj.
    if (step.kind == GenerationStep::Kind::Generate) refs.push_back(step.obj->RefName);
  }
  return refs;
}

void GenerationPlanner::Decide(WebObj& obj, std::vector<GenerationStep>& steps) {
  if (!obj.ReGenerate(state_, stamps_)) return;
  // A generated file is written only inside the source directory.
  const auto type = GetType(state_.TypeTable, obj.ObjType);
  if (!type->GenerateExt.empty() && !StaysInside(obj.Filename)) {
    steps.push_back({GenerationStep::Kind::Refuse, &obj});
    // No planned stamp is recorded, so later objects are judged as if this one stays ungenerated.
    return;
  }
  steps.push_back({GenerationStep::Kind::Generate, &obj});
  stamps_.Generate(obj);
}

void GenerationPlanner::Add(WebObj& obj, std::vector<GenerationStep>& steps) {
  if (!IsValidObj(obj) || !decided_.insert(&obj).second) return;
  if (!state_.ProgramOptions.fGenerateChildren) {
    Decide(obj, steps);
    return;
  }
  // Decide runs as an object is left, after its children. If A links to B and C, and both link to
  // D, with all due, the steps are D, B, C, A.
  WalkTree(
      state_, obj, TreeLinks::Children,
      [this](WebObj& reached, int depth) {
        // Add has already put the root in decided_, so testing it again would skip the whole walk.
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
    // Added even when the object gave no steps: a due, childless object selected twice yields
    // Generate, Yield, Yield.
    plan.steps.push_back({GenerationStep::Kind::Yield, nullptr});
  }
  return plan;
}

GenerationPlan MakeGenerateAllPlan(AppState& state) {
  PlannedStamps stamps(state.Now());
  GenerationPlanner planner(state, stamps);
  GenerationPlan plan;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    planner.Add(state.SiteObjects.Item(i), plan.steps);
    plan.steps.push_back({GenerationStep::Kind::Yield, nullptr});
  }
  return plan;
}

}  // namespace tessarin
