#include <gtest/gtest.h>

#include "store/itemreader.h"
#include "store/itemwriter.h"

namespace tessarin {
namespace {

TEST(ItemReader, ReadsEveryKindAcrossCommasAndLineEnds) {
  ItemReader in(
      "\"a, b\",7,-1,#TRUE#,#FALSE#\r\n"
      "#2026-12-13 08:09:10#,#2026-12-13#,#00:00:00#\n"
      "  \"x\"junk after,bare text  \r"
      "\"two\r\nlines\xE9\xFF\",,\r\n"
      "\"last\"");
  EXPECT_EQ(in.ReadText(), "a, b");
  EXPECT_EQ(in.ReadInt(), 7);
  EXPECT_EQ(in.ReadInteger(), -1);
  EXPECT_TRUE(in.ReadBool());
  EXPECT_FALSE(in.ReadBool());
  EXPECT_EQ(in.ReadDate(), MakeDateTime(2026, 12, 13, 8, 9, 10));
  EXPECT_EQ(in.ReadDate(), MakeDateTime(2026, 12, 13));
  EXPECT_EQ(in.ReadDate(), 0.0);
  EXPECT_EQ(in.ReadText(), "x");
  EXPECT_EQ(in.ReadText(), "bare text");
  EXPECT_EQ(in.ReadText(), "two\r\nlines\xE9\xFF");
  EXPECT_EQ(in.ReadText(), "");
  EXPECT_EQ(in.ReadText(), "");
  EXPECT_FALSE(in.AtEnd());
  EXPECT_EQ(in.ReadText(), "last");
  EXPECT_TRUE(in.AtEnd());
  EXPECT_THROW(in.ReadText(), ReadError);
}

TEST(ItemReader, RefusesItemsOfTheWrongKind) {
  struct Case {
    const char* input;
    const char* kind;
  };
  const Case cases[] = {
      {"7x", "integer"},
      {"", "integer"},
      {",", "integer"},
      {"\"7\"", "integer"},
      {"99999999999", "int"},
      {"99999999999999999999", "integer"},
      {"#YES#", "bool"},
      {"#true#", "bool"},
      {"1", "bool"},
      {"#2026-13-01#", "date"},
      {"#24:00:00#", "date"},
      {"2026-01-01", "date"},
      {"#2026-01-01 1:2:3#", "date"},
      {"\"open", "text"},
      {"", "text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " from [" + c.input + "]");
    ItemReader in(c.input);
    const std::string kind = c.kind;
    const auto read = [&] {
      if (kind == "integer") return void(in.ReadInteger());
      if (kind == "int") return void(in.ReadInt());
      if (kind == "bool") return void(in.ReadBool());
      if (kind == "date") return void(in.ReadDate());
      in.ReadText();
    };
    EXPECT_THROW(read(), ReadError);
  }
}

TEST(ItemWriter, WritesDatesInTheShortestOfTheThreeForms) {
  struct Case {
    DateTime stamp;
    const char* written;
  };
  const Case cases[] = {
      {0.0, "#00:00:00#"},
      {MakeDateTime(1899, 12, 30, 13, 5, 9), "#13:05:09#"},
      {MakeDateTime(2026, 2, 3), "#2026-02-03#"},
      {MakeDateTime(1996, 1, 1, 0, 1, 0), "#1996-01-01 00:01:00#"},
      {MakeDateTime(1899, 12, 29, 23, 59, 59), "#1899-12-29 23:59:59#"},
  };
  for (const Case& c : cases) {
    ItemWriter out;
    out.Date(c.stamp);
    EXPECT_EQ(out.Contents(), c.written);
    ItemReader in(out.Contents());
    EXPECT_EQ(in.ReadDate(), c.stamp) << c.written;
  }
}

TEST(ItemWriter, SeparatesItemsByCommasAndEndsLinesWithCrLf) {
  ItemWriter out;
  out.Text("say \"hi\"\r\n\x80").Integer(-12).Bool(true).Bool(false).EndLine();
  out.Text("").EndLine();
  EXPECT_EQ(out.Contents(), "\"say 'hi'\r\n\x80\",-12,#TRUE#,#FALSE#\r\n\"\"\r\n");
}

}  // namespace
}  // namespace tessarin
