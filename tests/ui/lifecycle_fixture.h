#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/passwordstore.h"
#include "support/democopy.h"
#include "support/tempdir.h"
#include "support/testsite.h"
#include "support/treefiles.h"
#include "ui/main/frmwebtool.h"
#include "ui/main/picturebutton.h"
#include "ui/qtservices/qtext.h"

namespace tessarin::testing_support {

// A window started in a program directory of its own (types file, icons and options
// file), with a working copy of the demo site in the test's directory.
class LifeCycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const DemoCopy demo = CopyDemo(dir);
    appDir = demo.appDir;
    srcDir = demo.srcDir;
    targetDir = demo.targetDir;
    demoSite = demo.siteFile;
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
