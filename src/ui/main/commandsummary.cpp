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

}  // namespace tessarin
