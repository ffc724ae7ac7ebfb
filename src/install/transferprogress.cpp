/*
 * Keeps running counts of arrived files and bytes and turns them into a progress line at a limited
 * pace. Start sets the totals and the clock, Arrived only updates the counts and marks them as
 * unshown, and Show formats and sends the line, so a caller may call it after every file.
 */
#include "install/transferprogress.h"

#include <cstdio>

namespace tessarin {
namespace {

// A console prints one line per showing: a few a second stay readable.
constexpr auto kShowEvery = std::chrono::milliseconds(250);

}  // namespace

std::string TransferProgressLine(std::size_t done, std::size_t total, long long doneBytes,
                                 long long totalBytes, const std::string& current,
                                 std::chrono::steady_clock::duration elapsed) {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  const double megabytes = static_cast<double>(doneBytes) / 1e6;
  char text[128];
  std::snprintf(text, sizeof text, "%zu of %zu files, %.1f of %.1f MB, ", done, total, megabytes,
                static_cast<double>(totalBytes) / 1e6);
  char rate[48];
  // The rate is the average since the start: 50 MB after 4 s give 12.5 MB/s. No elapsed time gives
  // 0.0 instead of a division by zero.
  std::snprintf(rate, sizeof rate, ", %.1f MB/s", seconds > 0 ? megabytes / seconds : 0.0);
  // The path is joined outside the fixed buffers, so a long one is not cut.
  return text + current + rate;
}

void TransferProgress::Start(std::size_t files, long long bytes) {
  files_ = files;
  bytes_ = bytes;
  started_ = std::chrono::steady_clock::now();
}

void TransferProgress::Arrived(const std::string& path, long long bytes) {
  ++done_;
  doneBytes_ += bytes;
  current_ = path;
  unshown_ = true;
}

void TransferProgress::Show(UiServices& ui, bool last) {
  const auto now = std::chrono::steady_clock::now();
  // `last` lifts the time limit but not the need for a new arrival, so a final call does not
  // repeat a line already shown.
  if (!unshown_ || (!last && now - shown_ < kShowEvery)) return;
  unshown_ = false;
  shown_ = now;
  ui.ProgressTransfer(TransferProgressLine(done_, files_, doneBytes_, bytes_, current_, now - started_),
                      static_cast<int>(done_), static_cast<int>(files_));
}

}  // namespace tessarin
