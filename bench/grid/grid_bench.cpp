// Times RefreshGrid of the main window on large sites, offscreen.
// Usage: bench_grid [repetitions]
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/testsite.h"
#include "ui/main/frmwebtool.h"

namespace {

using tessarin::frmWebTool;
using tessarin::testing_support::TestSite;

// roots objects at the top, each with `children` children; every object expanded or not.
void BuildSite(TestSite& site, int roots, int children, bool expanded) {
  site.AddType("Page", "htm");
  for (int r = 0; r < roots; ++r) {
    const std::string root = "ROOT" + std::to_string(r);
    // The reference is used again after the children are added, so it relies on Add leaving
    // earlier objects in place.
    tessarin::WebObj& parent = site.Add(root, "pages\\" + root + ".htm", "Page");
    parent.Name = "Root page " + std::to_string(r);
    parent.fShowChildren = expanded;
    for (int c = 0; c < children; ++c) {
      const std::string ref = root + "_C" + std::to_string(c);
      tessarin::WebObj& child = site.Add(ref, "pages\\" + ref + ".htm", "Page");
      child.Name = "Child page " + std::to_string(c);
      // The link is recorded on both sides, in the child and in the parent.
      child.AddParent(root);
      parent.AddChild(ref);
    }
  }
}

void Run(const char* what, int roots, int children, bool expanded, int repetitions) {
  TestSite site;
  tessarin::MemoryPasswordStore passwords;
  frmWebTool window(site.state, passwords);
  window.SiteInit();
  BuildSite(site, roots, children, expanded);
  window.show();
  // Lets the window appear and paint before the clock starts, so that work stays out of the first
  // figure.
  QCoreApplication::processEvents();
  std::vector<double> ms;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = std::chrono::steady_clock::now();
    window.RefreshGrid();
    QCoreApplication::processEvents();  // includes the repaint of the visible rows
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  // Taken before sorting, which then leaves element 0 alone. With 11 repetitions the ten redraws
  // fill places 1 to 10 and the median is ms[5], the lower of the middle two.
  const double first = ms.front();
  std::sort(ms.begin() + 1, ms.end());
  const double median = ms.size() > 1 ? ms[ms.size() / 2] : first;
  std::printf("%-44s objects %7d rows %7d  first %8.1f ms  median of redraws %8.1f ms\n", what,
              site.state.SiteObjects.NoOfObjects(), window.grdSite->Rows() - 1, first, median);
}

}  // namespace

int main(int argc, char** argv) {
  // Must be set before QApplication is constructed, which picks the platform. A platform chosen by
  // the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // At least two, so there is a redraw besides the first; text that is no number also ends up as
  // two.
  const int repetitions = argc > 1 ? std::max(2, std::atoi(argv[1])) : 11;
  // The counts include the roots: 100 roots with 99 children each make 10,000 objects.
  Run("10,000 objects, every object expanded", 100, 99, true, repetitions);
  Run("100,000 objects collapsed (10,000 roots)", 10000, 9, false, repetitions);
  Run("100,000 objects, all roots", 100000, 0, false, repetitions);
  return 0;
}
