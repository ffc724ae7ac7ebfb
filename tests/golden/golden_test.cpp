// Golden pages: the demo site generated with a fixed clock, page by page against the
// expected bytes kept in tests/golden/demo (same layout as the demo's sources). After a
// deliberate change to the demo or to generation, TESSARIN_UPDATE_GOLDEN=1 writes the new
// pages there instead of comparing; review them before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cli/cli.h"
#include "store/passwordstore.h"
#include "support/clirun.h"
#include "support/democopy.h"
#include "support/tempdir.h"
#include "support/treefiles.h"

namespace tessarin::cli {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// A generated page with the working copy's directory shown as "@SRCDIR@", as in the demo's
// site file, so that the expected bytes do not depend on where the test ran.
std::string PageText(const std::string& path, const std::string& srcDir) {
  std::string text = TempDir::Read(path);
  for (std::size_t at = 0; (at = text.find(srcDir, at)) != std::string::npos;)
    text.replace(at, srcDir.size(), "@SRCDIR@");
  return text;
}

// The generated pages below a directory, by path relative to it.
std::vector<std::string> GeneratedPages(const fs::path& root) {
  std::vector<std::string> pages;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().extension() == ".htm")
      pages.push_back(fs::relative(entry.path(), root).string());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

TEST(Golden, DemoSiteGeneratesTheExpectedPages) {
  TempDir dir;
  const testing_support::DemoCopy demo = testing_support::CopyDemo(dir);
  MemoryPasswordStore passwords;
  const testing_support::CliResult r = testing_support::RunCliCaptured(
      {"-q", "--now", "2026-12-13 12:00:00", "generate", demo.siteFile}, demo.appDir, passwords);
  ASSERT_EQ(r.status, kExitClean) << r.err;

  const fs::path expectedDir = fs::path(TESSARIN_SOURCE_DIR) / "tests/golden/demo";
  const std::vector<std::string> pages = GeneratedPages(demo.srcDir);
  if (std::getenv("TESSARIN_UPDATE_GOLDEN") != nullptr) {
    fs::remove_all(expectedDir);
    for (const std::string& page : pages)
      testing_support::WriteFile((expectedDir / page).string(),
                                 PageText(demo.srcDir + "/" + page, demo.srcDir));
  }
  ASSERT_EQ(pages, GeneratedPages(expectedDir));
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    EXPECT_EQ(PageText(demo.srcDir + "/" + page, demo.srcDir), TempDir::Read((expectedDir / page).string()));
  }
}

}  // namespace
}  // namespace tessarin::cli
