#pragma once

#include <string>

namespace tessarin {

// The one-line summaries that the status area shows after a long command, until the
// next command starts.

// "Generated 4 pages in 0.2 s"; the time in tenths of a second.
std::string GenerateSummary(int pages, long long milliseconds);

// "Installed 9 files, 1 failed"; no failure part when nothing failed.
std::string InstallSummary(int installed, int failed);

}  // namespace tessarin
