#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "services/uiservices.h"

namespace tessarin {

// "N of M files, X of Y MB, CURRENT, R MB/s": how far the files of an installation have got,
// the file that arrived last and the rate since the first transfer began.
std::string TransferProgressLine(std::size_t done, std::size_t total, long long doneBytes,
                                 long long totalBytes, const std::string& current,
                                 std::chrono::steady_clock::duration elapsed);

// The files of one installation as they arrive, shown in the progress window and as the
// batch command's progress lines: at most a few times a second however many files go, and
// once more at the end.
class TransferProgress {
 public:
  // The files the run hands over, and their bytes; the clock of the rate starts here.
  void Start(std::size_t files, long long bytes);
  void Arrived(const std::string& path, long long bytes);
  // Shows the line when a file arrived since it was last shown, and a while has passed
  // since then or `last` says the transfers are over.
  void Show(UiServices& ui, bool last = false);

 private:
  std::size_t files_ = 0;
  long long bytes_ = 0;
  std::size_t done_ = 0;
  long long doneBytes_ = 0;
  std::string current_;
  bool unshown_ = false;
  std::chrono::steady_clock::time_point started_{};
  std::chrono::steady_clock::time_point shown_{};
};

}  // namespace tessarin
