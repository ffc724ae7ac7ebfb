/*
 * Checks how an object's file name and its type's two extensions give the name under which it is
 * installed.
 */
#include "install/installpaths.h"

#include <gtest/gtest.h>

#include "model/typeobj.h"
#include "model/webobj.h"
#include "platform/paths.h"

namespace tessarin {
namespace {

TEST(InstalledName, TheExtensionAtTheEndIsMappedIgnoringCaseAsGenerationDoes) {
  struct Case {
    std::string filename, extension, generateExt, expected;
  };
  // Only the ending changes, so "tplnews" and the folder "x.tpl" stay. The type's extension may
  // carry a dot, and if either extension is empty the name is kept as it is.
  const Case cases[] = {
      {"index.tpl", "tpl", "htm", "index.htm"},
      {"PAGE.TPL", "tpl", "htm", "PAGE.htm"},
      {"tplnews.tpl", "tpl", "htm", "tplnews.htm"},
      {"sub\\page.tpl", ".tpl", "htm", "sub\\page.htm"},
      {"logo.gif", "gif", "", "logo.gif"},
      {"plain.txt", "", "htm", "plain.txt"},
      {"x.tpl\\page.tpl", "tpl", "htm", "x.tpl\\page.htm"},
  };
  for (const Case& c : cases) {
    WebObj obj;
    obj.Filename = c.filename;
    TypeObj type;
    type.Extension = c.extension;
    type.GenerateExt = c.generateExt;
    EXPECT_EQ(InstalledName(obj, type), c.expected) << c.filename;
  }
}

}  // namespace
}  // namespace tessarin
