#include "install/installcommands.h"

#include "generate/tokens.h"
#include "model/siteops.h"

namespace tessarin {
namespace {

constexpr const char* kRefreshObjectWarning =
    "WARNING! This will overwite generated version of local file or local file that is not generated. File "
    "will be renamed with bak extension. Continue?";
constexpr const char* kRefreshAllWarning =
    "WARNING! This will overwite generated versions of local files and any files that are not generated. "
    "Files will be renamed with bak extension. Continue?";

// Lets Cancel act between objects; true when it was pressed.
bool Cancelled(AppState& state, const InstallRun& run) {
  if (!run.dryRun) state.ui.DoEvents();
  return state.fCancel;
}

void InstallSelected(AppState& state, InstallRun& run, const std::vector<std::string>& refs) {
  for (const std::string& ref : refs) {
    if (ref.empty()) continue;
    const auto obj = GetObj(state, ref);
    if (!obj.IsStored()) {
      run.script.reset();
      return;
    }
    InstallObj(state, *obj, run, false);
    if (Cancelled(state, run)) return;
  }
}

void InstallGenerated(AppState& state, InstallRun& run) {
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    WebObj& obj = state.SiteObjects.Item(i);
    if (obj.Generated <= obj.Uploaded) continue;
    InstallObj(state, obj, run, false);
    if (Cancelled(state, run)) return;
  }
}

// Automatic generation uses the include texts and markers of the site as it is now, not
// whatever an earlier command of this session gathered (or nothing, in a fresh session).
void PrepareGeneration(AppState& state) {
  if (state.ProgramOptions.fAutoGenerate) GatherTokens(state);
}

template <class Body>
InstallCount RunInstall(AppState& state, const std::string& caption, Body body) {
  PrepareGeneration(state);
  InstallRun run = BeginInstall(state, caption);
  if (!run.refused) body(run);
  FinishInstall(state, run);
  return {static_cast<int>(run.transfers.size()), run.failed};
}

template <class Body>
std::vector<InstallTransfer> DryRun(AppState& state, Body body) {
  struct Dates {
    DateTime Generated, Uploaded, Updated;
  };
  std::vector<Dates> saved;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    saved.push_back({obj.Generated, obj.Uploaded, obj.Updated});
  }
  const bool changed = state.fSiteChanged;
  const bool cancel = state.fCancel;

  InstallRun run = BeginDryRun(state);
  if (!run.refused) body(run);

  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    WebObj& obj = state.SiteObjects.Item(i);
    const Dates& dates = saved[static_cast<std::size_t>(i) - 1];
    obj.Generated = dates.Generated;
    obj.Uploaded = dates.Uploaded;
    obj.Updated = dates.Updated;
  }
  state.fSiteChanged = changed;
  state.fCancel = cancel;
  return run.transfers;
}

}  // namespace

void InstallObjectCmd(AppState& state, const std::vector<std::string>& refs) {
  RunInstall(state, kInstallCaption, [&](InstallRun& run) { InstallSelected(state, run, refs); });
  state.fSiteChanged = true;
}

InstallCount InstallAllCmd(AppState& state) {
  const InstallCount count =
      RunInstall(state, kInstallCaption, [&](InstallRun& run) { InstallGenerated(state, run); });
  state.fSiteChanged = true;
  return count;
}

// Neither refresh command checks Cancel between objects.
void RefreshObjectCmd(AppState& state, const std::vector<std::string>& refs) {
  if (state.ui.MessageBox(kRefreshObjectWarning, MsgStyle::YesNoExclamation) != MsgAnswer::Yes) return;
  RunInstall(state, kRefreshCaption, [&](InstallRun& run) {
    for (const std::string& ref : refs) {
      if (!ref.empty()) InstallObj(state, *GetObj(state, ref), run, true);
    }
  });
}

void RefreshAllCmd(AppState& state) {
  if (state.ui.MessageBox(kRefreshAllWarning, MsgStyle::YesNoExclamation) != MsgAnswer::Yes) return;
  RunInstall(state, kInstallCaption, [&](InstallRun& run) {
    for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i)
      InstallObj(state, state.SiteObjects.Item(i), run, true);
  });
}

std::vector<InstallTransfer> PlanInstallObject(AppState& state, const std::vector<std::string>& refs) {
  return DryRun(state, [&](InstallRun& run) { InstallSelected(state, run, refs); });
}

std::vector<InstallTransfer> PlanInstallAll(AppState& state) {
  return DryRun(state, [&](InstallRun& run) { InstallGenerated(state, run); });
}

}  // namespace tessarin
