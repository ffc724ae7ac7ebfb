/*
 * Turns a selection or the whole site into an InstallPlan and carries plans out. MakePlan starts
 * the plan and lets a callback add objects through an InstallPlanner; RunInstall then takes the
 * finished plan through BeginInstall, CarryOut for the steps in order, and FinishInstall. The dry
 * runs build their plans with the same functions as the real commands but stop at reporting
 * refusals and listing transfers, so both rest on the same decisions.
 */
#include "install/installcommands.h"

#include "generate/commands.h"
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

// Steps planned for names before an unknown one stay in the plan, followed by the Abort; names
// after it are not looked up. The Yield after each object is where Cancel can take effect.
void PlanSelected(AppState& state, InstallPlanner& planner, const std::vector<std::string>& refs) {
  for (const std::string& ref : refs) {
    if (ref.empty()) continue;
    const auto obj = GetObj(state, ref);
    if (!obj.IsStored()) {
      planner.Abort();
      return;
    }
    planner.Add(*obj);
    planner.Yield();
  }
}

// The first pass only sizes the plan. The second asks again for each object, because every Add
// changes the planned stamps: an object already planned as the parent of an earlier one may no
// longer be due, so the count can differ from what is added.
void PlanGenerated(AppState& state, InstallPlanner& planner) {
  std::size_t due = 0;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    if (planner.GeneratedSinceUpload(state.SiteObjects.Item(i))) ++due;
  }
  planner.Expect(due);
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    WebObj& obj = state.SiteObjects.Item(i);
    // Also an object that this command generates as the child of an earlier one.
    if (!planner.GeneratedSinceUpload(obj)) continue;
    planner.Add(obj);
    planner.Yield();
  }
}

template <class Body>
InstallPlan MakePlan(AppState& state, bool refresh, Body body) {
  // The planner writes into the plan by reference, so the plan is declared first and outlives it.
  InstallPlan plan = StartPlan(state, refresh);
  InstallPlanner planner(state, plan);
  body(planner);
  return plan;
}

// Carries a plan out. Automatic generation uses the include texts and markers of the site
// as it is now, not whatever an earlier command of this session gathered.
InstallResults RunInstall(AppState& state, const InstallPlan& plan, const std::string& caption) {
  std::unique_ptr<TokenReplacer> replacer;
  // Stays null when automatic generation is off.
  if (state.ProgramOptions.fAutoGenerate) replacer = MakeTokenEngine(state, GatherTokens(state));
  InstallRun run = BeginInstall(state, plan, std::move(replacer), caption);
  for (std::size_t s = 0; s < plan.steps.size(); ++s) {
    // Stopping early still leads to FinishInstall, which closes the window and settles the dates
    // stamped for FTP.
    if (!CarryOut(state, plan, s, run)) break;
  }
  FinishInstall(state, run);
  // A member of a local is not moved implicitly on return, hence the explicit move.
  return std::move(run.results);
}

}  // namespace

InstallPlan MakeInstallObjectPlan(AppState& state, const std::vector<std::string>& refs) {
  return MakePlan(state, false, [&](InstallPlanner& planner) { PlanSelected(state, planner, refs); });
}

InstallPlan MakeInstallAllPlan(AppState& state) {
  return MakePlan(state, false, [&](InstallPlanner& planner) { PlanGenerated(state, planner); });
}

InstallResults InstallObjectCmd(AppState& state, const std::vector<std::string>& refs) {
  InstallResults results = RunInstall(state, MakeInstallObjectPlan(state, refs), kInstallCaption);
  // Set whatever the results say, even when files failed.
  state.fSiteChanged = true;
  return results;
}

InstallResults InstallAllCmd(AppState& state) {
  InstallResults results = RunInstall(state, MakeInstallAllPlan(state), kInstallCaption);
  state.fSiteChanged = true;
  return results;
}

// The steps hold plain pointers to site objects, so these must stay in place between planning and
// this call.
InstallResults InstallPlannedCmd(AppState& state, const InstallPlan& plan) {
  InstallResults results = RunInstall(state, plan, kInstallCaption);
  state.fSiteChanged = true;
  return results;
}

// Neither refresh command checks Cancel between objects.
void RefreshObjectCmd(AppState& state, const std::vector<std::string>& refs) {
  if (state.ui.MessageBox(kRefreshObjectWarning, MsgStyle::YesNoExclamation) != MsgAnswer::Yes) return;
  RunInstall(state,
             MakePlan(state, true,
                      [&](InstallPlanner& planner) {
                        for (const std::string& ref : refs) {
                          const auto obj = GetObj(state, ref);
                          // Unlike PlanSelected, a name that matches no object is passed over and
                          // the rest still go ahead.
                          if (obj.IsStored()) planner.Add(*obj);
                        }
                      }),
             kRefreshCaption);
}

void RefreshAllCmd(AppState& state) {
  if (state.ui.MessageBox(kRefreshAllWarning, MsgStyle::YesNoExclamation) != MsgAnswer::Yes) return;
  RunInstall(state,
             MakePlan(state, true,
                      [&](InstallPlanner& planner) {
                        for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i)
                          planner.Add(state.SiteObjects.Item(i));
                      }),
             kInstallCaption);
}

std::vector<InstallTransfer> PlanInstallObject(AppState& state, const std::vector<std::string>& refs) {
  const InstallPlan plan = MakeInstallObjectPlan(state, refs);
  ReportRefusals(state, plan);
  return plan.Transfers();
}

std::vector<InstallTransfer> PlanInstallAll(AppState& state) {
  const InstallPlan plan = MakeInstallAllPlan(state);
  ReportRefusals(state, plan);
  return plan.Transfers();
}

}  // namespace tessarin
