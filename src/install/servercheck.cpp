#include "install/servercheck.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "install/installpaths.h"
#include "model/templatecopy.h"
#include "model/typetable.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

// The installed name as a listing gives it: "/" between the parts.
std::string ListedForm(const std::string& installedName) {
  std::string name = installedName;
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

}  // namespace

ServerCheck CompareWithTarget(AppState& state, const std::vector<ListedFile>& listing) {
  std::unordered_map<std::string, long long> listed;
  for (const ListedFile& file : listing) listed.emplace(file.name, file.size);
  std::unordered_set<std::string> installed;
  ServerCheck check;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    WebObj& obj = state.SiteObjects.Item(i);
    const auto type = GetType(state.TypeTable, obj.ObjType);
    if (!type->fInstall || obj.Filename.empty() || obj.ObjType == kFolderTypeName) continue;
    const std::string name = InstalledName(obj, *type);
    if (!StaysInside(name)) continue;
    const std::string key = ListedForm(name);
    installed.insert(key);
    std::error_code error;
    const auto size = std::filesystem::file_size(JoinNativePath(state.SiteOptions.SrcDir, name), error);
    if (error) continue;
    const auto found = listed.find(key);
    if (found == listed.end()) {
      ++check.missing;
    } else if (found->second != static_cast<long long>(size)) {
      ++check.differ;
    } else {
      continue;
    }
    check.resend.insert(&obj);
  }
  for (const ListedFile& file : listing) {
    if (installed.count(file.name) == 0) check.extra.push_back(file.name);
  }
  return check;
}

InstallPlan MakeVerifiedInstallPlan(AppState& state, const ServerCheck& check) {
  InstallPlan plan = StartPlan(state, false);
  InstallPlanner planner(state, plan);
  for (const WebObj* obj : check.resend) planner.Resend(*obj);
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    WebObj& obj = state.SiteObjects.Item(i);
    if (!planner.GeneratedSinceUpload(obj) && check.resend.count(&obj) == 0) continue;
    planner.Add(obj);
    planner.Yield();
  }
  return plan;
}

std::string ServerCheckSummary(const InstallPlan& plan, const ServerCheck& check) {
  const auto uploads = std::count_if(plan.steps.begin(), plan.steps.end(), [](const InstallStep& step) {
    return step.kind == InstallStep::Kind::Transfer && !step.folder;
  });
  return std::to_string(uploads) + " to upload, " + std::to_string(check.differ) + " differ, " +
         std::to_string(check.extra.size()) + " on the server that the site does not have";
}

std::optional<ServerCheckPlan> PlanServerCheck(AppState& state) {
  const SiteSettings& site = state.SiteOptions;
  if (site.fFtp) {
    state.ui.MessageBox("Check Server lists the target of an installation by copying only.",
                        MsgStyle::Exclamation);
    return std::nullopt;
  }
  if (site.TargetDir.empty()) {
    state.ui.MessageBox("Cannot check the server: no target directory is set.", MsgStyle::Critical);
    return std::nullopt;
  }
  std::string error;
  const auto listing = ListCopyTarget(ToNativePath(site.TargetDir), error);
  if (!listing) {
    state.ui.MessageBox("Cannot list the target: " + error, MsgStyle::Critical);
    return std::nullopt;
  }
  ServerCheckPlan plan{CompareWithTarget(state, *listing), {}, {}};
  plan.install = MakeVerifiedInstallPlan(state, plan.check);
  plan.summary = ServerCheckSummary(plan.install, plan.check);
  return plan;
}

}  // namespace tessarin
