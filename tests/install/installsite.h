#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "support/tempdir.h"
#include "support/testsite.h"
#include "support/treefiles.h"

namespace tessarin::testing_support {

// A site for installation tests, in its own temporary directory: sources in src/, the
// copy target dst/, and TMPDIR pointed at tmp/ so that every private script directory
// made during the test can be seen (and must be gone afterwards). Types: a Folder, a
// page type tpl -> htm, a binary image type and a type that is never installed.
class InstallTest : public ::testing::Test {
 protected:
  static constexpr const char* kPassword = "pass word!";

  InstallTest() {
    const char* tmp = std::getenv("TMPDIR");
    savedTmp_ = tmp ? tmp : "";
    hadTmp_ = tmp != nullptr;
    std::filesystem::create_directories(dir.Path("tmp"));
    std::filesystem::create_directories(dir.Path("src"));
    std::filesystem::create_directories(dir.Path("dst"));
    setenv("TMPDIR", (dir.Path("tmp")).c_str(), 1);

    SiteSettings& options = site.state.SiteOptions;
    options.SrcDir = dir.Path("src");
    options.TargetDir = dir.Path("dst");
    options.Machine = "ftp.example.org";
    options.Username = "web";
    options.Password = kPassword;
    site.state.ProgramOptions.fAutoGenerate = false;
    site.state.AppPath = dir.Path();
    site.state.BinPath = dir.Path();

    TypeObj& folder = site.AddType("Folder", "");
    folder.fInstall = true;
    site.AddType("Page", "tpl", "htm").fInstall = true;
    TypeObj& image = site.AddType("Image", "gif");
    image.fInstall = true;
    image.fBinary = true;
    site.AddType("Note", "txt");
  }

  ~InstallTest() override {
    if (hadTmp_) {
      setenv("TMPDIR", savedTmp_.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  // An object generated a day ago and never installed since: due for installation.
  WebObj& AddDue(const std::string& ref, const std::string& filename, const std::string& type) {
    WebObj& obj = site.Add(ref, filename, type);
    obj.Generated = AddDays(site.clock.Now(), -1);
    obj.Uploaded = NeverDate();
    return obj;
  }

  DateTime Now() { return site.clock.Now(); }

  // Switches to FTP with an FTP program that records its working directory, its arguments,
  // the script it was given and what the temporary directory held while it ran into capture/.
  void UseRecordingFtpProgram() {
    site.state.SiteOptions.fFtp = true;
    site.state.SiteOptions.TargetDir = "/www/site";
    std::filesystem::create_directories(dir.Path("capture"));
    const std::string program = dir.Path("recording-ftp");
    WriteFile(program, "#!/bin/sh\npwd > '" + (dir.Path("capture/cwd")) + "'\nprintf '%s\\n' \"$@\" > '" +
                           (dir.Path("capture/args")) + "'\nscript=\"$4\"\ncat \"${script#-s:}\" > '" +
                           (dir.Path("capture/script")) + "'\nls '" + dir.Path("tmp") + "' > '" +
                           dir.Path("capture/tmp") + "'\n");
    chmod(program.c_str(), 0755);
    site.state.ProgramOptions.FtpProgram = program;
  }

  std::string CapturedScript() { return ReadFile(dir.Path("capture/script")); }
  bool FtpProgramRan() { return std::filesystem::exists(dir.Path("capture/args")); }

  // Every text the user was shown: messages and progress lines.
  std::string Shown() {
    std::string all;
    for (const std::string& text : site.ui.MessageTexts()) all += text + "\n";
    for (const std::string& text : site.ui.ProgressTexts()) all += text + "\n";
    return all;
  }

  TempDir dir;
  TestSite site;

 private:
  std::string savedTmp_;
  bool hadTmp_ = false;
};

}  // namespace tessarin::testing_support
