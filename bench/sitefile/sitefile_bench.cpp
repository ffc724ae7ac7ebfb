// Reads and writes a site file of many objects and compares both with a plain copy of the
// same bytes made in the same run. Usage: sitefile_bench [OBJECTS] [RUNS] [DIR]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "platform/filebytes.h"
#include "services/scriptedservices.h"
#include "store/sitefile.h"

namespace {

using namespace tessarin;

struct Program {
  ScriptedServices ui;
  FixedClock clock{MakeDateTime(2026, 12, 13, 12, 0, 0)};
  AppState state{ui, clock};
};

// Every object has three child links and three attributes, with texts of a typical size.
void BuildSite(AppState& state, int count) {
  SiteInit(state);
  state.SiteOptions = {"/home/web/site",
                       "/var/www/site",
                       "http://example.org/",
                       "NEWMARK",
                       "UPDMARK",
                       14,
                       7,
                       false,
                       "",
                       "",
                       ""};
  for (int i = 0; i < count; ++i) {
    WebObj& obj = state.SiteObjects.AppendFresh();
    const std::string n = std::to_string(i);
    obj.ObjType = "Page";
    obj.Name = "Page number " + n + " of the site";
    obj.Filename = "section" + std::to_string(i % 100) + "\\page" + n + ".tpl";
    obj.RefName = "PAGE" + n;
    obj.AttribExpr = "<a class='%class%' href='%url%'>%title%</a>%new%%updated%";
    obj.RefVal = "<a class='page' href='%url%'>Title of page " + n + "</a>%new%%updated%";
    obj.CrDate = MakeDateTime(2020, 1, 1) + i % 1000;
    obj.Updated = MakeDateTime(2024, 6, 1, 10, 20, 30) + i % 500;
    obj.Generated = MakeDateTime(2025, 1, 1, 8, 0, 0);
    obj.Uploaded = NeverDate();
    obj.GenFileSize = 1000 + i;
    for (int k = 1; k <= 3; ++k) obj.AddChild("PAGE" + std::to_string((i + k) % count));
    obj.AddAttrib("class", "page");
    obj.AddAttrib("title", "Title of page " + n);
    obj.AddAttrib("keywords", "alpha, beta, gamma");
  }
}

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Wall-clock and processor seconds, each the median of the runs. The processor time shows
// what the work costs when other processes share the machine.
struct Timing {
  double wall;
  double cpu;
};

Timing Measure(
    int runs, const std::function<void()>& work, const std::function<void()>& prepare = [] {}) {
  std::vector<double> wall;
  std::vector<double> cpu;
  for (int r = 0; r < runs; ++r) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    work();
    cpu.push_back(CpuSeconds() - cpuStart);
    wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return {Median(wall), Median(cpu)};
}

void Report(const char* what, const Timing& t, double mb, const Timing& copy, const char* note = "") {
  std::printf("%-6s %.3f s  %7.1f MB/s  %4.1fx the copy   (processor %.3f s, %4.1fx the copy's)%s\n", what,
              t.wall, mb / t.wall, t.wall / copy.wall, t.cpu, t.cpu / copy.cpu, note);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  const std::filesystem::path dir = argc > 3 ? argv[3] : std::filesystem::temp_directory_path();
  const std::string sitePath = (dir / "tessarin-bench.site").string();
  const std::string copyPath = (dir / "tessarin-bench-copy.site").string();

  Program source;
  BuildSite(source.state, count);
  MemoryPasswordStore passwords;
  const Timing write = Measure(runs, [&] {
    if (CloseFile(source.state, sitePath, passwords) != SaveOutcome::Saved) std::abort();
  });
  const double bytes = static_cast<double>(std::filesystem::file_size(sitePath));

  // A site read into memory the process never used, as when the program opens its first
  // site; and one read after the previous site was dropped, as when it opens the next. The
  // first pays for the operating system handing out fresh pages, which is dear in a
  // virtual machine.
  std::vector<std::unique_ptr<Program>> readSites;
  const auto readOne = [&] {
    Program& target = *readSites.back();
    SiteInit(target.state);
    if (OpenFile(target.state, sitePath, passwords).outcome != OpenOutcome::Loaded) std::abort();
  };
  const Timing readFresh = Measure(runs, readOne, [&] { readSites.push_back(std::make_unique<Program>()); });
  const int loaded = readSites.back()->state.SiteObjects.NoOfObjects();
  readSites.clear();
  const Timing readAgain = Measure(runs, readOne, [&] {
    readSites.clear();
    readSites.push_back(std::make_unique<Program>());
  });
  readSites.clear();

  // The same bytes read and written again, flushed to the disk like a save, without parsing.
  const Timing copy = Measure(runs, [&] {
    std::string contents;
    if (!ReadWholeFile(sitePath, contents) || WriteWholeFile(copyPath, contents) != 0) std::abort();
  });
  std::filesystem::remove(sitePath);
  std::filesystem::remove(copyPath);

  const double mb = bytes / 1e6;
  double load[1] = {0};
  getloadavg(load, 1);
  std::printf("objects %d (read back %d), file %.1f MB, median of %d runs, load average %.1f\n", count,
              loaded, mb, runs, load[0]);
  Report("write", write, mb, copy);
  Report("read", readFresh, mb, copy, "  first site, fresh memory");
  Report("read", readAgain, mb, copy, "  next site, memory reused");
  Report("copy", copy, mb, copy, "  read the bytes, write and flush them");
  return loaded == count ? 0 : 1;
}
