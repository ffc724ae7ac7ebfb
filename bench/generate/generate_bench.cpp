// Measures Generate All Objects on a synthetic site: the fast token engine, the reference
// replacer (on a sample of the pages, extrapolated by its rate), and a second run when
// nothing is due. Prints one "name: value" line per figure.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "generate/commands.h"
#include "generate/tokenengine.h"
#include "model/appstate.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "referencereplacer.h"
#include "services/consoleservices.h"

namespace tessarin {
namespace {

// The values main fills in from the command line. reps is the number of passes behind each median,
// and referencePages is an upper limit, since Run takes the smaller of it and pages.
struct Options {
  int pages = 5000;
  int reps = 5;
  int referencePages = 40;
};

// Name("page", 100) gives "page00100_ref". Run reads the number back out of such names by skipping
// the four letters of "page", so a change of the format has to be made there too.
std::string Name(const char* prefix, int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%05d_ref", prefix, i);
  return text;
}

// Puts a hundred pages in each directory: page 234 is stored as "d2\p234.tpl". The backslash
// belongs to the stored form, which goes through JoinNativePath before the disk is touched.
std::string PageFile(int i) { return "d" + std::to_string(i / 100) + "\\p" + std::to_string(i) + ".tpl"; }

// Swaps the last three characters, "tpl" for "htm". Both have to agree with the Extension and
// GenerateExt that BuildSite gives the Page type, or the runs would look for their output under
// the wrong names.
std::string GeneratedFile(const std::string& dir, int i) {
  std::string file = PageFile(i);
  return JoinNativePath(dir, file.replace(file.size() - 3, 3, "htm"));
}

// The stream is a temporary, so the file is closed, with its bytes handed to the system, before
// the function returns and a timed run can read it.
void WriteFile(const std::string& dir, const std::string& stored, const std::string& text) {
  const std::filesystem::path path = JoinNativePath(dir, stored);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// N pages of 60 lines, N images, one include per page drawn from N/50 include files;
// 20 tokens a page: three children, one include, the rest anywhere in the site; every
// tenth page has the next page as a child too.
void BuildSite(AppState& state, const std::string& dir, int pages) {
  // The fixed seed makes every run with the same page count build the same site. Taking the
  // remainder of the raw numbers, not a library distribution, keeps the sequence the same across
  // standard libraries.
  std::mt19937 random(42);
  // Each reference from Append is filled in before the next Append, so none has to stay valid
  // while the table grows.
  TypeObj& page = state.TypeTable.Append();
  page.Name = "Page";
  page.Extension = "tpl";
  page.GenerateExt = "htm";
  TypeObj& image = state.TypeTable.Append();
  image.Name = "Image";
  image.Extension = "gif";
  TypeObj& include = state.TypeTable.Append();
  include.Name = "Include";
  include.Extension = "inc";
  include.fInclude = true;

  SiteSettings& site = state.SiteOptions;
  site.SrcDir = dir;
  site.BaseUrl = "http://example.org/";
  site.NewToken = Name("img", 0);
  site.UpdatedToken = Name("img", 1);
  site.NewDays = 7;
  site.UpdatedDays = 7;
  state.ProgramOptions.fChildrenAsTokens = false;
  state.ProgramOptions.fGenerateChildren = true;

  const DateTime now = state.Now();
  const DateTime old = now - 30;
  state.SiteObjects.Init();
  // At least one include, so that the remainder by includes below never divides by zero; 5000
  // pages give 100. Run repeats this formula for its shared include check, and the two must stay
  // equal.
  const int includes = std::max(1, pages / 50);
  for (int i = 0; i < includes; ++i) {
    WebObj& obj = state.SiteObjects.AppendFresh();
    obj.RefName = Name("inc", i);
    obj.ObjType = "Include";
    obj.Filename = "inc\\n" + std::to_string(i) + ".inc";
    obj.CrDate = obj.Updated = old;
    std::string text;
    for (int l = 0; l < 6; ++l)
      text += "<div class=\"nav\"><a href=\"/section/" + std::to_string(l) + "\">Section</a></div>\r\n";
    text += "<p>" + Name("img", static_cast<int>(random() % static_cast<unsigned>(pages))) + "</p>\r\n";
    WriteFile(dir, obj.Filename, text);
  }
  for (int i = 0; i < pages; ++i) {
    WebObj& obj = state.SiteObjects.AppendFresh();
    obj.RefName = Name("img", i);
    obj.ObjType = "Image";
    obj.Filename = "img\\i" + std::to_string(i) + ".gif";
    obj.RefVal = "<img src=\"%url%\" alt=\"picture " + std::to_string(i) + "\">%new%%updated%";
    // A few images carry fresh dates: with 5000 images, 52 are created now and 57 updated now.
    obj.CrDate = i % 97 == 0 ? now : old;
    obj.Updated = i % 89 == 0 ? now : old;
    obj.Generated = now;
  }
  // Pages are appended last and in order, because Run works out the index of the first page from
  // the object count and MarkDue turns an index back into a page number.
  for (int i = 0; i < pages; ++i) {
    WebObj& obj = state.SiteObjects.AppendFresh();
    obj.RefName = Name("page", i);
    obj.ObjType = "Page";
    obj.Filename = PageFile(i);
    obj.Name = "Page " + std::to_string(i);
    obj.RefVal = "<a href=\"%url%\">Page " + std::to_string(i) + "</a>";
    obj.AddAttrib("title", "Title " + std::to_string(i));
    obj.CrDate = obj.Updated = old;
    obj.Generated = NeverDate();
    std::vector<std::string> tokens;
    for (int k = 0; k < 3; ++k) {
      // Page 10 gets images 75, 88 and 101. The step of 13 keeps the three children distinct
      // unless the page count divides 26.
      const std::string child = Name("img", (i * 7 + k * 13 + 5) % pages);
      obj.AddChild(child);
      tokens.push_back(child);
    }
    // The bound keeps the last page from naming a page that does not exist. As page i + 1 is not
    // itself a multiple of ten, these links never form a longer chain.
    if (i % 10 == 0 && i + 1 < pages) obj.AddChild(Name("page", i + 1));
    // Include 0 goes to pages 0, includes, 2 * includes and so on, which is the set Run expects to
    // be due after it touches that file.
    tokens.push_back(Name("inc", i % includes));
    while (tokens.size() < 20) {
      const int other = static_cast<int>(random() % static_cast<unsigned>(pages));
      tokens.push_back(Name(random() % 4 == 0 ? "page" : "img", other));
    }
    std::string text = "<html><head><title>%title%</title></head><body> generated %date%\r\n";
    for (int l = 1; l < 60; ++l) {
      text += "  <p class=\"body\">Some ordinary text of the page that holds no token at all.";
      if (l % 3 == 0) text += " " + tokens[static_cast<std::size_t>(l / 3 - 1) % tokens.size()];
      text += "</p>\r\n";
    }
    WriteFile(dir, obj.Filename, text);
  }
}

// User plus system time of this process alone. Programs started by RunProgram are not counted, so
// only the wall time says anything about cp and find.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Timing {
  double wall;
  double cpu;
};

// The steady clock is immune to changes of the system time. A braced list is evaluated left to
// right, so the wall time is taken before the processor time is read.
Timing Measure(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  run();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          CpuSeconds() - cpuStart};
}

// Sorts a copy of the chosen field and takes the upper middle, index 2 of four values. The list
// must not be empty.
double Median(const std::vector<Timing>& timings, double Timing::*field) {
  std::vector<double> values;
  for (const Timing& t : timings) values.push_back(t.*field);
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Stamps pageCount pages from page number 0 at index firstPage with dueStamp and every other page
// with doneStamp; objects of other types keep their dates. Indexes start at 1.
void MarkDue(AppState& state, int firstPage, int pageCount, DateTime dueStamp, DateTime doneStamp) {
  for (int i = 1; i <= state.SiteObjects.NoOfObjects(); ++i) {
    WebObj& obj = state.SiteObjects.Item(i);
    if (obj.ObjType != "Page") continue;
    const int n = i - firstPage;
    obj.Generated = n >= 0 && n < pageCount ? dueStamp : doneStamp;
  }
}

// Runs a program with its arguments (no shell) and waits for it; false when it failed.
bool RunProgram(std::vector<std::string> args) {
  // The pointers lead into the strings of args, which is taken by value so that they stay alive
  // and writable during the call. The list must end with a null pointer.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Removing a file that is not there is no error, so this also works before the first generation.
void RemoveGenerated(const std::string& dir, int pages) {
  for (int i = 0; i < pages; ++i) std::filesystem::remove(GeneratedFile(dir, i));
}

int Run(const Options& options) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessarin-bench-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real directory name only
  // after this call.
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const std::string dir = pattern;

  ConsoleServices ui(stderr, nullptr);
  FixedClock clock(FromTimeT(std::time(nullptr)));
  AppState state(ui, clock);
  BuildSite(state, dir, options.pages);
  // The sources count as changed after a generation stamped before they were written.
  clock.Set(FromTimeT(std::time(nullptr) + 1));
  // With 5000 pages there are 100 includes and 5000 images before them, 10100 objects in all, so
  // the first page is object 5101.
  const int firstPage = state.SiteObjects.NoOfObjects() - options.pages + 1;
  const DateTime now = clock.Now();

  // The floor: a plain recursive copy of the sources, in the same run.
  std::vector<Timing> copy;
  // The copy is removed after each pass, outside the timing, because cp -r would put the next one
  // inside a target that already exists.
  for (int r = 0; r < options.reps; ++r) {
    const std::string target = dir + "-copy";
    copy.push_back(Measure([&] { RunProgram({"cp", "-r", dir, target}); }));
    std::filesystem::remove_all(target);
  }
  // From clean: no generated file on the disk before the run.
  std::vector<Timing> clean;
  for (int r = 0; r < options.reps; ++r) {
    MarkDue(state, firstPage, options.pages, NeverDate(), now);
    RemoveGenerated(dir, options.pages);
    clean.push_back(Measure([&] { GenerateAllCmd(state); }));
  }
  std::vector<Timing> fast;
  // Unlike the clean runs, these leave the earlier output on the disk, so they time generating
  // over existing files.
  for (int r = 0; r < options.reps; ++r) {
    MarkDue(state, firstPage, options.pages, NeverDate(), now);
    fast.push_back(Measure([&] { GenerateAllCmd(state); }));
  }
  std::vector<Timing> idle;
  // No MarkDue here: the loop relies on the fast runs just before it having left every page up to
  // date.
  for (int r = 0; r < options.reps; ++r) idle.push_back(Measure([&] { GenerateAllCmd(state); }));
  // Against a find that reads the status of every source once, as the due rules do.
  const std::string newest = dir + "/newest";
  WriteFile(dir, "newest", "");
  // An hour ahead of every source, so find has to check each file but matches and prints none.
  const struct timespec future[2] = {{std::time(nullptr) + 3600, 0}, {std::time(nullptr) + 3600, 0}};
  utimensat(AT_FDCWD, newest.c_str(), future, 0);
  std::vector<Timing> find;
  for (int r = 0; r < options.reps; ++r)
    find.push_back(Measure([&] { RunProgram({"find", dir, "-type", "f", "-newer", newest}); }));

  std::vector<Timing> oneChanged;
  for (int r = 0; r < options.reps; ++r) {
    MarkDue(state, firstPage + options.pages / 2, 1, NeverDate(), now);
    oneChanged.push_back(Measure([&] { GenerateAllCmd(state); }));
  }

  // The reference on a sample of pages of the same site; its output must equal the engine's.
  const int sample = std::min(options.referencePages, options.pages);
  std::vector<std::string> fastPages;
  // Read now, because the reference run below writes its output to the same files.
  for (int i = 0; i < sample; ++i) fastPages.push_back(ReadFile(GeneratedFile(dir, i)));
  MarkDue(state, firstPage, sample, NeverDate(), now);
  const double referenceSeconds = Measure([&] {
                                    GenerateAllCmd(state, [](AppState& s, GatheredTokens tokens) {
                                      return std::make_unique<ReferenceReplacer>(s, std::move(tokens));
                                    });
                                  }).wall;
  bool identical = true;
  for (int i = 0; i < sample; ++i) {
    identical = identical && fastPages[static_cast<std::size_t>(i)] == ReadFile(GeneratedFile(dir, i));
  }
  // Scales by page count: 2 seconds for 40 pages would make 250 seconds for 5000.
  const double referenceAll = referenceSeconds * options.pages / sample;

  // A change of one shared include file: exactly the pages that use it are due. The
  // reference run keeps no record of its sample, so those pages are made again first.
  MarkDue(state, firstPage, sample, NeverDate(), now);
  GenerateAllCmd(state);
  const int includes = std::max(1, options.pages / 50);
  const std::string shared = JoinNativePath(dir, "inc\\n0.inc");
  // Two seconds ahead puts the change after the stamps of the pages made above, and the clock then
  // moves to three, so the change is not in its future.
  const struct timespec later[2] = {{std::time(nullptr) + 2, 0}, {std::time(nullptr) + 2, 0}};
  utimensat(AT_FDCWD, shared.c_str(), later, 0);
  clock.Set(FromTimeT(std::time(nullptr) + 3));
  const std::vector<std::string> headerDue = PlanGenerateAll(state);
  // Rounds up, since page 0 counts too: 5020 pages with 100 includes have 51 users, pages 0, 100
  // and so on up to 5000.
  bool exactlyUsers = static_cast<int>(headerDue.size()) == (options.pages + includes - 1) / includes;
  for (const std::string& ref : headerDue) {
    // Skips "page" and stops at the underscore, so "page00100_ref" gives 100.
    const int i = std::atoi(ref.c_str() + 4);
    exactlyUsers = exactlyUsers && ref.starts_with("page") && i % includes == 0;
  }
  const Timing headerRun = Measure([&] { GenerateAllCmd(state); });

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::filesystem::remove_all(dir);

  std::printf("pages: %d\n", options.pages);
  std::printf("objects: %d\n", state.SiteObjects.NoOfObjects());
  std::printf("copy_median_s: %.3f\n", Median(copy, &Timing::wall));
  std::printf("clean_median_s: %.3f\n", Median(clean, &Timing::wall));
  std::printf("clean_cpu_median_s: %.3f\n", Median(clean, &Timing::cpu));
  std::printf("clean_vs_copy: %.2f\n", Median(clean, &Timing::wall) / Median(copy, &Timing::wall));
  std::printf("one_changed_median_s: %.4f\n", Median(oneChanged, &Timing::wall));
  std::printf("fast_median_s: %.3f\n", Median(fast, &Timing::wall));
  std::printf("fast_cpu_median_s: %.3f\n", Median(fast, &Timing::cpu));
  std::printf("reference_sample_pages: %d\n", sample);
  std::printf("reference_sample_s: %.3f\n", referenceSeconds);
  std::printf("reference_extrapolated_s: %.1f\n", referenceAll);
  std::printf("speedup: %.0f\n", referenceAll / Median(fast, &Timing::wall));
  std::printf("nothing_due_median_s: %.4f\n", Median(idle, &Timing::wall));
  std::printf("find_sources_median_s: %.4f\n", Median(find, &Timing::wall));
  std::printf("nothing_due_vs_find: %.2f\n", Median(idle, &Timing::wall) / Median(find, &Timing::wall));
  std::printf("shared_include_due_pages: %zu\n", headerDue.size());
  std::printf("shared_include_exactly_its_pages: %s\n", exactlyUsers ? "yes" : "NO");
  std::printf("shared_include_generate_s: %.4f\n", headerRun.wall);
  // On Linux ru_maxrss is in kilobytes. It is the peak of the whole process, building the site and
  // the reference run included.
  std::printf("peak_rss_mb: %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  std::printf("identical_output: %s\n", identical ? "yes" : "NO");
  std::printf("messages: %d\n", ui.MessagesShown());
  // Only correctness decides the exit status; no timing, however slow, makes the benchmark fail.
  return identical && exactlyUsers && ui.MessagesShown() == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tessarin

int main(int argc, char** argv) {
  tessarin::Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (name == "--pages") {
      options.pages = value;
    } else if (name == "--reps") {
      options.reps = value;
    } else if (name == "--reference-pages") {
      options.referencePages = value;
    } else {
      std::fprintf(stderr, "usage: generate_bench [--pages N] [--reps R] [--reference-pages P]\n");
      return 2;
    }
  }
  // Run divides by the page count and the sample size, and Median needs at least one value. Text
  // that is not a number becomes 0 in atoi and is turned away here as well.
  if (options.pages < 1 || options.reps < 1 || options.referencePages < 1) return 2;
  return tessarin::Run(options);
}
