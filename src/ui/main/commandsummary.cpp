/*
 * Words the status lines for finished commands and counts what a command changed. A StampSnapshot
 * is taken before the command runs; afterwards its counting methods compare the current stamps
 * with the stored ones, giving numbers that the summary functions can put into words.
 */
#include "ui/main/commandsummary.h"

#include "model/siteops.h"
#include "model/typetable.h"

namespace tessarin {
namespace {

std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Rounds to the nearest tenth in integer arithmetic: 249 ms gives "0.2", 250 ms gives "0.3" and
// 1960 ms gives "2.0".
std::string Tenths(long long milliseconds) {
  const long long tenths = (milliseconds + 50) / 100;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

std::string GenerateSummary(int pages, long long milliseconds) {
  return "Generated " + Count(pages, "page", "pages") + " in " + Tenths(milliseconds) + " s";
}

std::string CancelledGenerateSummary(int pages, long long milliseconds) {
  return "Generate All was cancelled after " + Count(pages, "page", "pages") + ", in " +
         Tenths(milliseconds) + " s";
}

std::string InstallSummary(int installed, int failed) {
  std::string text = "Installed " + Count(installed, "file", "files");
  if (failed > 0) text += ", " + std::to_string(failed) + " failed";
  return text;
}

std::string RemoveSummary(int removed) {
  return "Removed " + std::to_string(removed) + (removed == 1 ? " object" : " objects") +
         ". Ctrl+Z undoes it.";
}

StampSnapshot::StampSnapshot(const AppState& state) {
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    before_[obj.RefName] = {obj.Generated, obj.Uploaded};
  }
}

int StampSnapshot::PagesGenerated(const AppState& state) const {
  int count = 0;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    // An empty GenerateExt means the type generates no file, so its objects are not pages.
    if (GetType(state.TypeTable, obj.ObjType)->GenerateExt.empty()) continue;
    const auto found = before_.find(obj.RefName);
    // An object added since the snapshot has no entry and counts as generated.
    if (found == before_.end() || found->second.generated != obj.Generated) ++count;
  }
  return count;
}

int StampSnapshot::Uploaded(const AppState& state, const std::vector<std::string>& refs) const {
  int count = 0;
  for (const std::string& ref : refs) {
    const auto obj = GetObj(state, ref);
    const auto found = before_.find(ref);
    // IsStored is tested first because a named object may no longer be in the site; obj is read
    // only after that.
    if (obj.IsStored() && (found == before_.end() || found->second.uploaded != obj->Uploaded)) ++count;
  }
  return count;
}

}  // namespace tessarin
