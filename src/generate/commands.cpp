#include "generate/commands.h"

#include "generate/duewalk.h"
#include "generate/generateobj.h"
#include "generate/tokenengine.h"
#include "generate/tokens.h"
#include "model/appstate.h"
#include "model/siteops.h"

namespace tessarin {
namespace {

void StartGenerating(AppState& state) {
  state.fCancel = false;
  state.ui.SetBusy(true);
  state.ui.ShowProgress(kGeneratingCaption, state.fCancel);
  state.ui.ProgressText("Getting Tokens");
  GatherTokens(state);
}

void FinishGenerating(AppState& state) {
  state.ui.CloseProgress();
  state.ui.SetBusy(false);
  state.fSiteChanged = true;
}

// Generates one object of a command's loop, counting the pages made; true when the
// command goes on.
bool GenerateStep(AppState& state, WebObj& obj, TokenReplacer& replacer, int& made) {
  made += GenerateObj(state, obj, replacer);
  state.ui.DoEvents();
  return !state.fCancel;
}

template <class Field>
void Stamp(AppState& state, const std::vector<std::string>& selection, Field field) {
  for (const std::string& ref : selection) {
    if (!ref.empty()) (*GetObj(state, ref)).*field = state.Now();
  }
  state.fSiteChanged = true;
}

// Runs the walk of generation over the given objects, recording each object that would
// be generated, with Generated stamped as generation would stamp it so that later
// decisions see it; every stamp is put back afterwards.
template <class ForEachRoot>
std::vector<std::string> Plan(AppState& state, ForEachRoot forEachRoot) {
  ObjectList& objects = state.SiteObjects;
  std::vector<DateTime> saved;
  saved.reserve(static_cast<std::size_t>(objects.NoOfObjects()));
  for (int i = 1; i <= objects.NoOfObjects(); ++i) saved.push_back(objects.Item(i).Generated);

  std::vector<std::string> due;
  const auto record = [&state, &due](WebObj& obj) {
    if (IsValidObj(obj)) due.push_back(obj.RefName);
    obj.Generated = state.Now();
  };
  forEachRoot([&](WebObj& root) { WalkDue(state, root, record); });

  for (int i = 1; i <= objects.NoOfObjects(); ++i)
    objects.Item(i).Generated = saved[static_cast<std::size_t>(i) - 1];
  return due;
}

}  // namespace

void GenerateObjectCmd(AppState& state, const std::vector<std::string>& selection) {
  TokenEngine engine(state);
  GenerateObjectCmd(state, selection, engine);
}

void GenerateObjectCmd(AppState& state, const std::vector<std::string>& selection, TokenReplacer& replacer) {
  StartGenerating(state);
  int made = 0;
  for (const std::string& ref : selection) {
    if (ref.empty()) continue;
    if (!GenerateStep(state, *GetObj(state, ref), replacer, made)) break;
  }
  FinishGenerating(state);
}

int GenerateAllCmd(AppState& state) {
  TokenEngine engine(state);
  return GenerateAllCmd(state, engine);
}

int GenerateAllCmd(AppState& state, TokenReplacer& replacer) {
  StartGenerating(state);
  state.ui.ProgressText("Checking Timestamps");
  int made = 0;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    if (!GenerateStep(state, state.SiteObjects.Item(i), replacer, made)) break;
  }
  FinishGenerating(state);
  return made;
}

void MarkUpdatedCmd(AppState& state, const std::vector<std::string>& selection) {
  Stamp(state, selection, &WebObj::Updated);
}

void MarkGeneratedCmd(AppState& state, const std::vector<std::string>& selection) {
  Stamp(state, selection, &WebObj::Generated);
}

std::vector<std::string> PlanGenerateObject(AppState& state, const std::vector<std::string>& selection) {
  return Plan(state, [&](auto&& walk) {
    for (const std::string& ref : selection) {
      if (!ref.empty()) walk(*GetObj(state, ref));
    }
  });
}

std::vector<std::string> PlanGenerateAll(AppState& state) {
  return Plan(state, [&](auto&& walk) {
    for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) walk(state.SiteObjects.Item(i));
  });
}

}  // namespace tessarin
