/*
 * Checks what AddObj puts into a new object and how InheritAttribs merges a type's attributes into
 * an object. AddObj returns a reference to the stored object, which the tests fill in directly.
 */
#include <gtest/gtest.h>

#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TestSite;

TEST(AddObj, NewObjectHasFirstDatesAndTheTypesDefaults) {
  TestSite site;
  TypeObj& type = site.AddType("Page", "htm");
  type.AddAttrib("title", "Home");
  type.AttribExpr = "<h1>%title%</h1>";

  WebObj& obj = AddObj(site.state, "Page");
  EXPECT_EQ(obj.CrDate, site.clock.Now());
  EXPECT_EQ(obj.Updated, site.clock.Now());
  EXPECT_EQ(obj.Generated, NeverDate());
  EXPECT_EQ(obj.Uploaded, NeverDate());
  EXPECT_DOUBLE_EQ(NeverDate(), 35065.00069444445);
  EXPECT_EQ(obj.AttrUpdated, 0);
  EXPECT_EQ(obj.RefVal, "<h1>Home</h1>");
  EXPECT_EQ(obj.ObjType, "");  // the caller names type, reference and file

  // An unknown type is no error; the object just starts without attributes.
  WebObj& bare = AddObj(site.state, "NoSuchType");
  EXPECT_EQ(bare.NoOfAttribs(), 0);
  EXPECT_EQ(bare.AttribExpr, "");

  obj.RefName = "p";
  obj.Filename = "p.htm";
  EXPECT_TRUE(obj.ReGenerate(site.state));
  // Uploaded is still NeverDate, so a generated object is due for installing.
  obj.Generated = site.clock.Now();
  EXPECT_TRUE(obj.ReInstall(site.state));
}

// Items are numbered from 1. Growing past ten must not lose or reorder the earlier ones.
TEST(AddObj, EleventhObjectKeepsTheFirstTen) {
  TestSite site;
  for (int i = 1; i <= 10; ++i) AddObj(site.state, "").RefName = "o" + std::to_string(i);
  AddObj(site.state, "");
  EXPECT_EQ(site.state.SiteObjects.NoOfObjects(), 11);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(site.state.SiteObjects.Item(i).RefName, "o" + std::to_string(i));
}

// The title comes from the type and the width from the object, so "%title%/%width%" gives
// "Home/5".
TEST(InheritAttribs, TypeValuesWinAndObjectOnlyAttributesStay) {
  TypeObj type;
  type.AddAttrib("title", "Home");
  type.AttribExpr = "%title%/%width%";
  WebObj obj;
  obj.AddAttrib("title", "Old");
  obj.AddAttrib("width", "5");
  obj.InheritAttribs(type);
  ASSERT_EQ(obj.NoOfAttribs(), 2);
  EXPECT_EQ(obj.GetAttrib(1), "title");
  EXPECT_EQ(obj.GetAttribValue(1), "Home");
  EXPECT_EQ(obj.GetAttrib(2), "width");
  EXPECT_EQ(obj.RefVal, "Home/5");

  // Even the expression of a type without attributes is ignored.
  TypeObj empty;
  empty.AttribExpr = "ignored";
  obj.InheritAttribs(empty);  // a type without attributes changes nothing
  EXPECT_EQ(obj.AttribExpr, "%title%/%width%");
  EXPECT_EQ(obj.RefVal, "Home/5");
}

}  // namespace
}  // namespace tessarin
