#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "model/appstate.h"

namespace tessarin {

// The one-line summaries that the status area shows after a long command, until the
// next command starts.

// "Generated 4 pages in 0.2 s"; the time in tenths of a second.
std::string GenerateSummary(int pages, long long milliseconds);

// "Generate All was cancelled after 12 pages, in 0.4 s"
std::string CancelledGenerateSummary(int pages, long long milliseconds);

// "Installed 9 files, 1 failed"; no failure part when nothing failed.
std::string InstallSummary(int installed, int failed);

// "Removed 3 objects. Ctrl+Z undoes it."
std::string RemoveSummary(int removed);

// The Generated and Uploaded stamps of every object when a command starts, so that what the
// command did can be counted when it ends.
class StampSnapshot {
 public:
  explicit StampSnapshot(const AppState& state);

  // Pages (objects of a type that generates files) whose Generated stamp the command changed.
  int PagesGenerated(const AppState& state) const;
  // Of the named objects, those whose Uploaded stamp the command changed.
  int Uploaded(const AppState& state, const std::vector<std::string>& refs) const;

 private:
  struct Stamps {
    DateTime generated;
    DateTime uploaded;
  };
  std::unordered_map<std::string, Stamps> before_;
};

}  // namespace tessarin
