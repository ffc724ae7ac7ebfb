/*
 * Runs the generation commands in a fixed order: progress window and tokens first, then the
 * replacer, then the complete plan, and only then the work, so no object is generated while
 * planning is still going on. The two marking commands skip all of that and write the time
 * straight into the selected objects. The plan queries call the same plan makers as the commands.
 */
#include "generate/commands.h"

#include "generate/generateobj.h"
#include "generate/generationplan.h"
#include "generate/lazyreplacer.h"
#include "generate/tokenengine.h"
#include "model/appstate.h"
#include "model/siteops.h"

namespace tessarin {
namespace {

GatheredTokens StartGenerating(AppState& state) {
  // Cleared before the window gets it: a Cancel left over from an earlier run would stop this one
  // at its first yield.
  state.fCancel = false;
  state.ui.SetBusy(true);
  state.ui.ShowProgress(kGeneratingCaption, state.fCancel);
  state.ui.ProgressText("Getting Tokens");
  return GatherTokens(state);
}

void FinishGenerating(AppState& state) {
  state.ui.CloseProgress();
  state.ui.SetBusy(false);
  state.fSiteChanged = true;
}

template <class Field>
void Stamp(AppState& state, const std::vector<std::string>& selection, Field field) {
  for (const std::string& ref : selection) {
    // `field` is a pointer to member, so one loop serves both stamps.
    if (!ref.empty()) (*GetObj(state, ref)).*field = state.Now();
  }
  state.fSiteChanged = true;
}

}  // namespace

std::unique_ptr<TokenReplacer> MakeTokenEngine(AppState& state, GatheredTokens tokens) {
  // The first call moves the tokens out of the closure, so it can build only one engine; `state`
  // is held by reference and must outlive the replacer.
  return std::make_unique<LazyReplacer>([&state, tokens = std::move(tokens)]() mutable {
    return std::make_unique<TokenEngine>(state, std::move(tokens));
  });
}

void GenerateObjectCmd(AppState& state, const std::vector<std::string>& selection,
                       const ReplacerFactory& makeReplacer, std::size_t pagesPerBatch) {
  const std::unique_ptr<TokenReplacer> replacer = makeReplacer(state, StartGenerating(state));
  const GenerationPlan plan = MakeGenerateObjectPlan(state, selection);
  CarryOutGeneration(state, plan, *replacer, pagesPerBatch);
  FinishGenerating(state);
}

void GenerateAllCmd(AppState& state, const ReplacerFactory& makeReplacer, std::size_t pagesPerBatch) {
  const std::unique_ptr<TokenReplacer> replacer = makeReplacer(state, StartGenerating(state));
  state.ui.ProgressText("Checking Timestamps");
  const GenerationPlan plan = MakeGenerateAllPlan(state);
  CarryOutGeneration(state, plan, *replacer, pagesPerBatch);
  FinishGenerating(state);
}

void MarkUpdatedCmd(AppState& state, const std::vector<std::string>& selection) {
  Stamp(state, selection, &WebObj::Updated);
}

void MarkGeneratedCmd(AppState& state, const std::vector<std::string>& selection) {
  Stamp(state, selection, &WebObj::Generated);
}

std::vector<std::string> PlanGenerateObject(AppState& state, const std::vector<std::string>& selection) {
  return MakeGenerateObjectPlan(state, selection).DueRefs();
}

std::vector<std::string> PlanGenerateAll(AppState& state) { return MakeGenerateAllPlan(state).DueRefs(); }

}  // namespace tessarin
