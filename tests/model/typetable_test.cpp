/*
 * Checks how types are looked up by name or file extension, how they are removed, and how a single
 * type keeps its attributes. A lookup yields a result that is used like a pointer even when
 * nothing matches: IsStored then says false and the result refers to a fresh, empty type outside
 * the table. Changes made through a stored result reach the table.
 */
#include "model/typetable.h"

#include <gtest/gtest.h>

namespace tessarin {
namespace {

TypeList ThreeTypes() {
  TypeList table;
  for (const char* name : {"Page", "Image", "Include"}) table.Append().Name = name;
  table.Item(1).Extension = "htm";
  table.Item(2).Extension = ".gif";
  table.Item(2).Icon = "/icons/gif.bmp";
  return table;
}

TEST(TypeLookups, ByExtensionMatchesExactlyWithOrWithoutDot) {
  const TypeList table = ThreeTypes();
  struct {
    // An empty type name stands for no match. Include is given no extension, so "page" and "page."
    // also show that a file without one does not match such a type.
    const char* file;
    const char* type;
  } cases[] = {
      {"page.htm", "Page"}, {"a.b.htm", "Page"}, {"logo.gif", "Image"},
      {"page.HTM", ""},     {"page", ""},        {"page.", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto found = GetTypeByExtension(table, c.file);
    EXPECT_EQ(found->Name, c.type);
    EXPECT_EQ(found.IsStored(), *c.type != '\0');
  }
}

TEST(TypeLookups, MissingNamesGiveEmptyAnswersAndAFreshType) {
  TypeList table = ThreeTypes();
  EXPECT_EQ(GetTypeIcon(table, "Image"), "/icons/gif.bmp");
  EXPECT_EQ(GetTypeIcon(table, "None"), "");
  EXPECT_EQ(GetTypeExtension(table, "Page"), "htm");
  EXPECT_EQ(GetTypeExtension(table, "None"), "");

  auto missing = GetType(table, "None");
  EXPECT_FALSE(missing.IsStored());
  EXPECT_EQ(missing->Name, "");
  EXPECT_EQ(missing->NoOfAttribs(), 0);
  missing->Name = "Changed";  // lost: the table is untouched
  EXPECT_EQ(table.NoOfTypes(), 3);
  EXPECT_FALSE(GetType(table, "Changed").IsStored());

  GetType(table, "Page")->Editor = "ed";  // the stored type itself
  EXPECT_EQ(table.Item(1).Editor, "ed");
}

TEST(TypeLookups, RemoveTypeShiftsLaterTypesDown) {
  TypeList table = ThreeTypes();
  RemoveType(table, "Page");
  ASSERT_EQ(table.NoOfTypes(), 2);
  EXPECT_EQ(table.Item(1).Name, "Image");
  EXPECT_EQ(table.Item(2).Name, "Include");
  RemoveType(table, "absent");
  EXPECT_EQ(table.NoOfTypes(), 2);
}

TEST(TypeAttribs, AddReplacesRemoveAndInitEmpty) {
  TypeObj type;
  type.AddAttrib("title", "A");
  type.AddAttrib("alt", "B");
  type.AddAttrib("title", "C");
  type.AddAttrib("", "x");
  ASSERT_EQ(type.NoOfAttribs(), 2);
  EXPECT_EQ(type.GetAttribValue(1), "C");
  // Two attributes remain, title and alt, because the second title only changed the value and the
  // empty name was ignored. Position 3 is past the end and gives "1", not an empty text.
  EXPECT_EQ(type.GetAttrib(3), "1");
  type.RemoveAttrib("title");
  EXPECT_EQ(type.GetAttrib(1), "alt");
  EXPECT_EQ(type.GetAttribValue(1), "B");
  type.InitAttribs(0);
  EXPECT_EQ(type.NoOfAttribs(), 0);
}

}  // namespace
}  // namespace tessarin
