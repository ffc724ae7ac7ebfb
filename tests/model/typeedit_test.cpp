/*
 * Adds, updates, removes and re-attributes types in a TypeList, checking what is stored and what
 * is refused. Each operation returns an optional Refusal, so an empty result means success and
 * ASSERT_FALSE around a call asserts that it was carried out. Most tests start from PageAndImage,
 * where Item counts from 1: Page is Item(1) and Image is Item(2). The last test holds a type
 * through a handle while the list around it changes.
 */
#include "model/typeedit.h"

#include <gtest/gtest.h>

namespace tessarin {
namespace {

// Page gets an extension, an expression and one attribute so that a test can see whether an
// operation touched them. Its reference is last used before the second Append, so it does not
// matter whether appending moves the items.
TypeList PageAndImage() {
  TypeList table;
  TypeObj& page = table.Append();
  page.Name = "Page";
  page.Extension = "htm";
  page.AttribExpr = "<a href='%url%'>%desc%</a>";
  page.AddAttrib("class", "page");
  table.Append().Name = "Image";
  return table;
}

// The values differ from those of Page, "txt" against "htm", so an overwrite is visible. Flags and
// texts not set here keep their defaults.
TypeFields Fields(const std::string& name) {
  TypeFields fields;
  fields.Name = name;
  fields.Extension = "txt";
  fields.Editor = "/usr/bin/ed";
  fields.fInstall = true;
  fields.IconFile = "page.bmp";
  return fields;
}

TEST(TypeEditRefusals, EachOperationRefusesWithItsOwnMessage) {
  // run is a plain function pointer, so the lambdas cannot capture anything and get the table as
  // their argument.
  struct Case {
    const char* what;
    std::optional<Refusal> (*run)(TypeList&);
    const char* text;
    MsgStyle style;
  } cases[] = {
      {"add without a name", [](TypeList& t) { return AddType(t, Fields("")); },
       "You must enter a Name for the type", MsgStyle::Plain},
      {"add an existing name", [](TypeList& t) { return AddType(t, Fields("Page")); },
       "This type already exists. You must use update", MsgStyle::Exclamation},
      {"add a name that is a quote away from an existing one",
       [](TypeList& t) {
         // The quote in the new name becomes an apostrophe before the lookup, so a"b meets the
         // stored a'b. This case appends a type itself and leaves three in the table.
         t.Append().Name = "a'b";
         return AddType(t, Fields("a\"b"));
       },
       "This type already exists. You must use update", MsgStyle::Exclamation},
      {"update a missing name", [](TypeList& t) { return UpdateType(t, Fields("Pages")); },
       "This type does not already exist. You will have to add it", MsgStyle::Exclamation},
      {"update a name differing in case", [](TypeList& t) { return UpdateType(t, Fields("page")); },
       "This type does not already exist. You will have to add it", MsgStyle::Exclamation},
      {"remove a missing name", [](TypeList& t) { return RemoveTypeNamed(t, "Nothing"); },
       "Type is not valid", MsgStyle::Exclamation},
      {"attributes of a missing name",
       [](TypeList& t) {
         return SetTypeAttribs(t, "Nothing", "x", {{"a", "b"}});
       },
       "Type is not valid", MsgStyle::Exclamation},
  };
  const char* const kLineBreak =
      "A type's texts may not hold a line break: the types file keeps each on one line, and would be damaged";
  // These cases have a table of their own because none of them appends a type, so their loop can
  // demand exactly two types afterwards.
  const Case lineBreaks[] = {
      {"add a name with a line break", [](TypeList& t) { return AddType(t, Fields("Two\nLines")); },
       kLineBreak, MsgStyle::Exclamation},
      {"add an editor with a CR",
       [](TypeList& t) {
         TypeFields fields = Fields("New");
         fields.Editor = "/usr/bin/ed\r";
         return AddType(t, fields);
       },
       kLineBreak, MsgStyle::Exclamation},
      {"update an extension with a line break",
       [](TypeList& t) {
         TypeFields fields = Fields("Page");
         fields.Extension = "htm\nx";
         return UpdateType(t, fields);
       },
       kLineBreak, MsgStyle::Exclamation},
      {"an expression with a line break", [](TypeList& t) { return SetTypeAttribs(t, "Page", "a\nb", {}); },
       kLineBreak, MsgStyle::Exclamation},
      {"an attribute value with a line break",
       [](TypeList& t) {
         // The break is in the attribute value while the expression "x" is acceptable. The loop
         // then finds the old expression in place, so nothing is stored before all the texts have
         // been checked.
         return SetTypeAttribs(t, "Page", "x", {{"a", "b\r\nc"}});
       },
       kLineBreak, MsgStyle::Exclamation},
  };
  for (const Case& c : lineBreaks) {
    SCOPED_TRACE(c.what);
    // A new table for each case keeps one case from affecting the next.
    TypeList table = PageAndImage();
    const auto refusal = c.run(table);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->text, c.text);
    EXPECT_EQ(table.NoOfTypes(), 2);
    EXPECT_EQ(table.Item(1).Extension, "htm");
    EXPECT_EQ(table.Item(1).AttribExpr, "<a href='%url%'>%desc%</a>");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TypeList table = PageAndImage();
    const int before = table.NoOfTypes();
    const auto refusal = c.run(table);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->text, c.text);
    EXPECT_EQ(refusal->style, c.style);
    // At least as many, not equal, because one case adds a type before its refused call.
    EXPECT_GE(table.NoOfTypes(), before);
    EXPECT_EQ(table.Item(1).Extension, "htm");
    EXPECT_EQ(table.Item(1).NoOfAttribs(), 1);
  }
}

TEST(TypeEdit, AddAppendsTheFieldsWithoutAttributes) {
  TypeList table = PageAndImage();
  for (const char* name : {"A", "B", "C", "D"}) ASSERT_FALSE(AddType(table, Fields(name)));
  ASSERT_EQ(table.NoOfTypes(), 6);
  // Two types were there already, so the first of the four added is Item(3). The reference is
  // taken after the last add, when the list no longer grows.
  const TypeObj& added = table.Item(3);
  EXPECT_EQ(added.Name, "A");
  EXPECT_EQ(added.Extension, "txt");
  EXPECT_EQ(added.Editor, "/usr/bin/ed");
  EXPECT_TRUE(added.fInstall);
  EXPECT_FALSE(added.fBinary);
  EXPECT_EQ(added.IconFile, "page.bmp");
  EXPECT_EQ(added.NoOfAttribs(), 0);
  EXPECT_EQ(added.AttribExpr, "");
}

TEST(TypeEdit, EveryStoredTextHasItsQuotesTurnedIntoApostrophes) {
  TypeList table;
  // The values are matched to the members by position, so this line depends on the order in which
  // TypeFields declares them. Every text holds a quote, so a field that is not converted shows up
  // in the loop.
  TypeFields fields{"Say \"hi\"", "\"x", "e\"", "p\"", "g\"", "gen\"", false, false, false, "i\".bmp"};
  ASSERT_FALSE(AddType(table, fields));
  const TypeObj& type = table.Item(1);
  for (const std::string* text : {&type.Name, &type.Extension, &type.Editor, &type.Previewer,
                                  &type.GenerateExt, &type.Generator, &type.IconFile}) {
    EXPECT_EQ(text->find('"'), std::string::npos) << *text;
  }
  EXPECT_EQ(type.Name, "Say 'hi'");

  // The update uses the name as stored, with apostrophes. The result is read through the reference
  // taken earlier, so the type is changed where it stands and not replaced by a new item.
  fields.Name = "Say 'hi'";
  fields.Editor = "\"new\"";
  ASSERT_FALSE(UpdateType(table, fields));
  EXPECT_EQ(type.Editor, "'new'");

  ASSERT_FALSE(SetTypeAttribs(table, "Say 'hi'", "<a \"x\">", {{"n\"", "v\""}}));
  EXPECT_EQ(type.AttribExpr, "<a 'x'>");
  EXPECT_EQ(type.GetAttrib(1), "n'");
  EXPECT_EQ(type.GetAttribValue(1), "v'");
}

TEST(TypeEdit, UpdateChangesTheFieldsAndKeepsAttributesAndExpression) {
  TypeList table = PageAndImage();
  // TypeFields carries no attributes or expression, so an update has nothing to put in their place
  // and must leave them alone.
  TypeFields fields = Fields("Page");
  fields.fBinary = true;
  ASSERT_FALSE(UpdateType(table, fields));
  const TypeObj& page = table.Item(1);
  EXPECT_EQ(page.Extension, "txt");
  EXPECT_TRUE(page.fBinary);
  EXPECT_EQ(page.IconFile, "page.bmp");
  EXPECT_EQ(page.AttribExpr, "<a href='%url%'>%desc%</a>");
  ASSERT_EQ(page.NoOfAttribs(), 1);
  EXPECT_EQ(page.GetAttribValue(1), "page");
}

TEST(TypeEdit, FieldsOfATypeStoreBackUnchanged) {
  TypeList table = PageAndImage();
  table.Item(1).fInclude = true;
  table.Item(1).Generator = "/bin/gen";
  // A copy, because a reference would show the updated values and the comparisons would prove
  // nothing.
  const TypeObj before = table.Item(1);
  ASSERT_FALSE(UpdateType(table, FieldsOf(table.Item(1))));
  EXPECT_EQ(table.Item(1).Generator, before.Generator);
  EXPECT_TRUE(table.Item(1).fInclude);
  EXPECT_EQ(table.Item(1).Extension, before.Extension);
}

TEST(TypeEdit, RemoveMovesLaterTypesUp) {
  TypeList table = PageAndImage();
  ASSERT_FALSE(RemoveTypeNamed(table, "Page"));
  ASSERT_EQ(table.NoOfTypes(), 1);
  EXPECT_EQ(table.Item(1).Name, "Image");
}

TEST(TypeEdit, AttributesBecomeTheRowsInOrderWithTheLaterValueOfARepeatedName) {
  TypeList table = PageAndImage();
  // The second b overwrites the first in its place and the row without a name is dropped, which
  // leaves b=3, a=2 and c with an empty value. An empty value is kept; only an empty name is not.
  ASSERT_FALSE(
      SetTypeAttribs(table, "Page", "%a%", {{"b", "1"}, {"a", "2"}, {"", "dropped"}, {"b", "3"}, {"c", ""}}));
  const TypeObj& page = table.Item(1);
  EXPECT_EQ(page.AttribExpr, "%a%");
  ASSERT_EQ(page.NoOfAttribs(), 3);
  EXPECT_EQ(page.GetAttrib(1), "b");
  EXPECT_EQ(page.GetAttribValue(1), "3");
  EXPECT_EQ(page.GetAttrib(2), "a");
  EXPECT_EQ(page.GetAttrib(3), "c");
  EXPECT_EQ(page.GetAttribValue(3), "");

  // The rows replace the attributes and are not merged with them, so an empty list removes all
  // three.
  ASSERT_FALSE(SetTypeAttribs(table, "Page", "", {}));
  EXPECT_EQ(page.NoOfAttribs(), 0);
  EXPECT_EQ(page.AttribExpr, "");
}

TEST(HeldTypes, AHeldTypeIsGoneAfterAReloadOrItsRemovalButNotAfterOtherEdits) {
  TypeList table = PageAndImage();
  const TypeHandle page = HoldType(table, "Page");
  EXPECT_EQ(FindHeldType(table, page), &table.Item(1));

  // New starts as the third type and moves to second when Image goes; Page stays first, and its
  // handle still finds it after both edits.
  ASSERT_FALSE(AddType(table, Fields("New")));
  ASSERT_FALSE(RemoveTypeNamed(table, "Image"));
  EXPECT_EQ(FindHeldType(table, page), &table.Item(1));
  EXPECT_FALSE(SetHeldTypeAttribs(table, page, "kept", {{"k", "v"}}));
  EXPECT_EQ(table.Item(1).AttribExpr, "kept");

  const TypeHandle fresh = HoldType(table, "New");
  ASSERT_FALSE(RemoveTypeNamed(table, "New"));
  EXPECT_EQ(FindHeldType(table, fresh), nullptr);

  // A reload brings a type of the same name back, but not the one that was held.
  table.Clear();
  table.Append().Name = "Page";
  EXPECT_EQ(FindHeldType(table, page), nullptr);
  // The refusal names Page although the held type is gone. The new type of that name must stay
  // untouched, so its expression and attributes are checked below.
  const auto refusal = SetHeldTypeAttribs(table, page, "lost", {{"x", "y"}});
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->text,
            "The type Page is no longer in the file types, so its attributes have not been changed.");
  EXPECT_EQ(refusal->style, MsgStyle::Exclamation);
  EXPECT_EQ(table.Item(1).AttribExpr, "");
  EXPECT_EQ(table.Item(1).NoOfAttribs(), 0);
  // A default handle finds nothing, even though the table holds a type at this point.
  EXPECT_EQ(FindHeldType(table, TypeHandle{}), nullptr);
}

}  // namespace
}  // namespace tessarin
