#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/tempdir.h"

namespace tessarin::testing_support {

// A working copy of the demo site (examples/demo) in a test's directory, with a program
// directory of its own: the built types file and icons and an options file naming them.
struct DemoCopy {
  std::string appDir, srcDir, targetDir, siteFile;
};

inline DemoCopy CopyDemo(const TempDir& dir) {
  namespace fs = std::filesystem;
  DemoCopy demo;
  demo.appDir = dir.MakeDir("app");
  const char* bin = std::getenv("TESSARIN_BIN_DIR");
  if (bin == nullptr) throw std::runtime_error("TESSARIN_BIN_DIR is not set");
  for (const auto& entry : fs::directory_iterator(bin)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".bmp" || ext == ".typ")
      fs::copy_file(entry.path(), fs::path(demo.appDir) / entry.path().filename());
  }
  dir.Write("app/tessarin.ini", "\"" + demo.appDir + "/types.typ\",\"none\",#TRUE#,#TRUE#,#FALSE#\r\n");

  const fs::path source = fs::path(TESSARIN_SOURCE_DIR) / "examples/demo";
  fs::copy(source / "src", dir.Path("src"), fs::copy_options::recursive);
  demo.srcDir = dir.Path("src");
  demo.targetDir = dir.MakeDir("target");
  std::string site = TempDir::Read((source / "demo.site").string());
  site.replace(site.find("@TARGETDIR@"), 11, demo.targetDir);
  site.replace(site.find("@SRCDIR@"), 8, demo.srcDir);
  demo.siteFile = dir.Write("demo.site", site);
  return demo;
}

}  // namespace tessarin::testing_support
