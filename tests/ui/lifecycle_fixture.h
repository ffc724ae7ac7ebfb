#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "store/passwordstore.h"
#include "support/testsite.h"
#include "tempdir.h"
#include "ui/main/frmwebtool.h"
#include "ui/main/picturebutton.h"
#include "ui/qtservices/qtext.h"

namespace tessarin::testing_support {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A window started in a program directory of its own (types file, icons and options
// file), with a working copy of the demo site in the test's directory.
class LifeCycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    appDir = dir.Make("app");
    const fs::path bin = std::getenv("TESSARIN_BIN_DIR");
    for (const auto& entry : fs::directory_iterator(bin)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".bmp" || ext == ".typ")
        fs::copy_file(entry.path(), fs::path(appDir) / entry.path().filename());
    }
    WriteFile(appDir + "/tessarin.ini", "\"" + appDir + "/types.typ\",\"none\",#TRUE#,#TRUE#,#FALSE#\r\n");

    const fs::path demo = fs::path(TESSARIN_SOURCE_DIR) / "examples/demo";
    fs::copy(demo / "src", dir / "src", fs::copy_options::recursive);
    srcDir = dir / "src";
    targetDir = dir.Make("target");
    std::string site = ReadFile((demo / "demo.site").string());
    site.replace(site.find("@TARGETDIR@"), 11, targetDir);
    site.replace(site.find("@SRCDIR@"), 8, srcDir);
    demoSite = dir / "demo.site";
    WriteFile(demoSite, site);
  }

  std::string Caption() { return window.windowTitle().toStdString(); }
  // The first grid row that shows the object, or 0.
  int RowOf(const std::string& ref) {
    for (int row = 1; row < window.grdSite->Rows(); ++row) {
      if (window.grdSite->Grid()->CellText(row, kColRef) == ref) return row;
    }
    return 0;
  }
  std::vector<std::string> Messages() { return site.ui.MessageTexts(); }

  TempDir dir;
  std::string appDir, srcDir, targetDir, demoSite;
  TestSite site;
  MemoryPasswordStore passwords;
  frmWebTool window{site.state, passwords};
};

}  // namespace tessarin::testing_support
