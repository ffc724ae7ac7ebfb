/*
 * Checks with a table how GeneratedName swaps a type's source extension for its generated one, and
 * when it leaves a name alone.
 */
#include "model/generatedname.h"

#include <gtest/gtest.h>

#include "model/typeobj.h"

namespace tessarin {
namespace {

TEST(GeneratedName, MapsOnlyTheExtensionAtTheEndInAnyCase) {
  struct Case {
    const char *name, *extension, *generateExt, *expected;
  };
  // Of "a.tpl.tpl" only the last part changes, and a directory called x.tpl stays. An extension
  // may be given with its dot. An empty GenerateExt, or an Extension that is empty or a lone dot,
  // changes nothing.
  const Case cases[] = {
      {"index.tpl", "tpl", "htm", "index.htm"},
      {"PAGE.TPL", "tpl", "htm", "PAGE.htm"},
      {"tplnews.tpl", "tpl", "htm", "tplnews.htm"},
      {"a.tpl.tpl", "tpl", "htm", "a.tpl.htm"},
      {"x.tpl\\page.Tpl", "tpl", "htm", "x.tpl\\page.htm"},
      {"/s/x.tpl/page.tpl", ".tpl", "htm", "/s/x.tpl/page.htm"},
      {"page.tplx", "tpl", "htm", "page.tplx"},
      {"pagetpl", "tpl", "htm", "pagetpl"},
      {"logo.gif", "gif", "", "logo.gif"},
      {"plain.txt", "", "htm", "plain.txt"},
      {"a.b.c", "", "htm", "a.b.c"},
      {"a.b.c", ".", "htm", "a.b.c"},
      {"", "tpl", "htm", ""},
  };
  for (const Case& c : cases) {
    TypeObj type;
    type.Extension = c.extension;
    type.GenerateExt = c.generateExt;
    EXPECT_EQ(GeneratedName(c.name, type), c.expected) << c.name << " " << c.extension;
  }
}

}  // namespace
}  // namespace tessarin
