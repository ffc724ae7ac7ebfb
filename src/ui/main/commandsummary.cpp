#include "ui/main/commandsummary.h"

namespace tessarin {
namespace {

std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Tenths(long long milliseconds) {
  const long long tenths = (milliseconds + 50) / 100;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

std::string GenerateSummary(int pages, long long milliseconds) {
  return "Generated " + Count(pages, "page", "pages") + " in " + Tenths(milliseconds) + " s";
}

std::string InstallSummary(int installed, int failed) {
  std::string text = "Installed " + Count(installed, "file", "files");
  if (failed > 0) text += ", " + std::to_string(failed) + " failed";
  return text;
}

StampSnapshot::StampSnapshot(const AppState& state) {
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    before_[obj.RefName] = {obj.Generated, obj.Uploaded};
  }
}

int StampSnapshot::NewlyGenerated(const AppState& state) const {
  int count = 0;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    const auto found = before_.find(obj.RefName);
    if (found == before_.end() || found->second.generated != obj.Generated) ++count;
  }
  return count;
}

int StampSnapshot::NewlyUploaded(const AppState& state) const {
  int count = 0;
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    const WebObj& obj = state.SiteObjects.Item(i);
    const auto found = before_.find(obj.RefName);
    if (found == before_.end() || found->second.uploaded != obj.Uploaded) ++count;
  }
  return count;
}

}  // namespace tessarin
