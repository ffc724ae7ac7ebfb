/*
 * Exercises loading and saving the type table through a real file in a temporary directory, and
 * the bitmap test that decides whether an icon can be used. The fixture points a fresh program
 * state at that directory, so types.typ and the icons are found side by side. Tests write a file,
 * call LoadTypes or SaveTypes, then compare the table, the messages recorded by the scripted user
 * interface and the bytes on disk. The last test calls the bitmap check directly with small
 * handmade inputs.
 */
#include "store/typesfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/bmp.h"
#include "store/bmpfile.h"
#include "store/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::BmpBytes;
using testing_support::TempDir;
using testing_support::TestSite;

// A record is one line of twelve fields, the eleventh giving the number of attribute lines that
// follow it: here 2, for title and width. Lines end in CR LF, which the byte-for-byte comparison
// depends on.
const std::string kPage =
    "\"Page\",\"tpl\",\"ed\",\"pv\",\"htm\",\"\",#FALSE#,#TRUE#,#TRUE#,\"page.bmp\",2,\"%title%\"\r\n"
    "\"title\",\"Home\"\r\n\"width\",\"5\"\r\n";
const std::string kGif =
    "\"GIF\",\".gif\",\"none\",\"none\",\"\",\"\",#TRUE#,#FALSE#,#TRUE#,\"gif.bmp\",0,\"\"\r\n";
// The name field is empty, which loading turns into the name ERROR.
const std::string kNoName =
    "\"\",\"inc\",\"\",\"\",\"\",\"gen\",#FALSE#,#FALSE#,#FALSE#,\"inc.bmp\",0,\"\"\r\n";

// Holds the directory and the program state that the tests share with LoadTypes and SaveTypes. The
// icons named by the sample records exist from the start, so a message about an image comes from
// something the test itself set up.
class TypesFileTest : public ::testing::Test {
 protected:
  TypesFileTest() {
    site.state.AppPath = dir.Path();
    site.state.ProgramOptions.TypesFile = dir.Path("types.typ");
    for (const char* icon : {"default.bmp", "page.bmp", "gif.bmp", "inc.bmp"})
      dir.Write(icon, BmpBytes(16, 16));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // Types are numbered from 1, so the loop includes the count itself.
    for (int i = 1; i <= site.state.TypeTable.NoOfTypes(); ++i)
      names.push_back(site.state.TypeTable.Item(i).Name);
    return names;
  }
  std::string LoadError() const {
    return "An error occured trying to load the type definitions from " + dir.Path("types.typ") +
           ". No Types have been loaded. To load the default types, re-install the file and re-start.";
  }

  TempDir dir;
  TestSite site;
};

TEST_F(TypesFileTest, LoadsRecordsInFileOrderAndSavesThemBackByteForByte) {
  dir.Write("types.typ", kPage + kGif + kNoName);
  LoadTypes(site.state);
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Page", "GIF", "ERROR"}));
  EXPECT_EQ(site.state.TypeTable.TypeCapacity, 5);
  const TypeObj& page = site.state.TypeTable.Item(1);
  // Generator is the sixth field and AttribExpr the twelfth; the three flags and the icon between
  // them are checked separately below.
  EXPECT_EQ(std::tie(page.Extension, page.Editor, page.Previewer, page.GenerateExt, page.Generator,
                     page.AttribExpr),
            std::make_tuple("tpl", "ed", "pv", "htm", "", "%title%"));
  EXPECT_EQ(std::tie(page.fBinary, page.fInclude, page.fInstall), std::make_tuple(false, true, true));
  EXPECT_EQ(page.Icon, dir.Path("page.bmp"));
  // Stops the test here if the attributes were not read, since attribute 2 is fetched next.
  ASSERT_EQ(page.NoOfAttribs(), 2);
  EXPECT_EQ(page.GetAttribValue(2), "5");
  EXPECT_TRUE(site.state.TypeTable.Item(2).fBinary);
  EXPECT_EQ(site.state.TypeTable.Item(3).Generator, "gen");

  // Loading replaced the empty name with ERROR. Clearing it again is needed for the saved bytes to
  // equal the original record.
  site.state.TypeTable.Item(3).Name = "";
  ASSERT_TRUE(SaveTypes(site.state));
  EXPECT_EQ(TempDir::Read(dir.Path("types.typ")), kPage + kGif + kNoName);
}

TEST_F(TypesFileTest, AttributeValueQuotesAreWrittenAsApostrophes) {
  TypeObj& type = site.AddType("T", "t");
  type.AddAttrib("alt", "say \"x\"");
  ASSERT_TRUE(SaveTypes(site.state));
  // The quotes are swapped on the way to the file alone; the value in memory must stay as it was
  // entered.
  EXPECT_EQ(type.GetAttribValue(1), "say \"x\"");
  EXPECT_EQ(TempDir::Read(dir.Path("types.typ")),
            "\"T\",\"t\",\"\",\"\",\"\",\"\",#FALSE#,#FALSE#,#FALSE#,\"\",1,\"\"\r\n\"alt\",\"say 'x'\"\r\n");
}

TEST_F(TypesFileTest, DamagedFileLeavesTheTableEmpty) {
  // The record line by itself, with its CR LF kept by the + 2, so that a case can follow it with
  // fewer attributes than it announces.
  const std::string pageLine = kPage.substr(0, kPage.find("\r\n") + 2);
  // The damage is, in turn: a blank line after the last record, a flag written as yes instead of
  // #TRUE#, one attribute line where the record promises 2, and a quote that is never closed. The
  // first two begin with good records, which must not survive in the table either.
  const std::string cases[] = {
      kPage + kGif + "\r\n",
      kPage + "\"GIF\",\".gif\",\"none\",\"none\",\"\",\"\",yes,#FALSE#,#TRUE#,\"gif.bmp\",0,\"\"\r\n",
      pageLine + "\"title\",\"Home\"\r\n",
      "\"unterminated",
  };
  for (const std::string& contents : cases) {
    SCOPED_TRACE(contents);
    site.ui.Clear();
    // A type left from before shows that a failed load empties the table instead of keeping the
    // old contents.
    site.AddType("stale", "x");
    dir.Write("types.typ", contents);
    LoadTypes(site.state);
    EXPECT_EQ(site.state.TypeTable.NoOfTypes(), 0);
    EXPECT_EQ(site.ui.MessageTexts(), std::vector<std::string>{LoadError()});
    EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Exclamation);
  }
}

TEST_F(TypesFileTest, MissingFileOrEmptyFileGivesAnEmptyTable) {
  site.AddType("stale", "x");
  LoadTypes(site.state);
  EXPECT_EQ(site.state.TypeTable.NoOfTypes(), 0);
  EXPECT_EQ(site.ui.MessageTexts(),
            std::vector<std::string>{"The type definition file is missing: " + dir.Path("types.typ") +
                                     ". No types have been loaded."});
  // An empty file counts as a valid list of no types, so unlike a missing file it gives no
  // message.
  site.ui.Clear();
  dir.Write("types.typ", "");
  LoadTypes(site.state);
  EXPECT_EQ(site.state.TypeTable.NoOfTypes(), 0);
  EXPECT_TRUE(site.ui.Messages().empty());
}

TEST_F(TypesFileTest, IconThatIsNoPictureFallsBackToDefaultAndIsSavedSo) {
  // Three ways to fail: no such file, a file that merely starts with BM, and a bitmap header with
  // a width of 0. The GIF record after the bad one shows that loading goes on.
  for (const std::string broken : {"absent.bmp", "text.bmp", "zero.bmp"}) {
    SCOPED_TRACE(broken);
    site.ui.Clear();
    dir.Write("text.bmp", "BM but not a picture at all");
    dir.Write("zero.bmp", BmpBytes(0, 16));
    dir.Write("types.typ",
              "\"X\",\"x\",\"\",\"\",\"\",\"\",#FALSE#,#FALSE#,#FALSE#,\"" + broken + "\",0,\"\"\r\n" + kGif);
    LoadTypes(site.state);
    EXPECT_EQ(site.ui.MessageTexts(), std::vector<std::string>{"Could not load image " + dir.Path(broken)});
    ASSERT_EQ(Names(), (std::vector<std::string>{"X", "GIF"}));
    EXPECT_EQ(site.state.TypeTable.Item(1).IconFile, "default.bmp");
    EXPECT_EQ(site.state.TypeTable.Item(1).Icon, dir.Path("default.bmp"));
    ASSERT_TRUE(SaveTypes(site.state));
    // The fallback name reaches the file on saving, so the broken name is gone from it for good.
    EXPECT_NE(TempDir::Read(dir.Path("types.typ")).find("\"default.bmp\",0"), std::string::npos);
  }
}

TEST_F(TypesFileTest, MissingDefaultIconStopsTheLoad) {
  // With the fallback gone as well, the record that needs it cannot get an icon. Page comes after
  // that record in the file, so its absence from the table shows where loading stopped.
  std::filesystem::remove(dir.Path("default.bmp"));
  dir.Write(
      "types.typ",
      kGif + "\"X\",\"x\",\"\",\"\",\"\",\"\",#FALSE#,#FALSE#,#FALSE#,\"absent.bmp\",0,\"\"\r\n" + kPage);
  LoadTypes(site.state);
  EXPECT_EQ(site.ui.MessageTexts(),
            (std::vector<std::string>{"Could not load image " + dir.Path("absent.bmp"),
                                      "Could not load image " + dir.Path("default.bmp")}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"GIF", "X"}));
  // The record that failed stays in the table, but without an icon path.
  EXPECT_EQ(site.state.TypeTable.Item(2).Icon, "");
}

TEST_F(TypesFileTest, FailedSaveKeepsTheTableAndSaysSo) {
  site.AddType("T", "t");
  // The folder no-dir does not exist and saving must not create it, so the write fails.
  site.state.ProgramOptions.TypesFile = dir.Path("no-dir/types.typ");
  EXPECT_FALSE(SaveTypes(site.state));
  EXPECT_EQ(site.ui.MessageTexts(),
            std::vector<std::string>{"An error occured writing the type definition file: " +
                                     dir.Path("no-dir/types.typ") + ". The types may not have been saved."});
  EXPECT_EQ(site.state.TypeTable.NoOfTypes(), 1);
}

TEST_F(TypesFileTest, AReadOnlyTypesFileIsNotReplaced) {
  dir.Write("types.typ", kGif);
  // On POSIX systems a rename over a file is governed by the permissions of its directory, not by
  // the file's own mode. The save must therefore respect the mode even if it could swap in a new
  // file.
  chmod(dir.Path("types.typ").c_str(), 0444);
  site.AddType("T", "t");
  EXPECT_FALSE(SaveTypes(site.state));
  EXPECT_EQ(site.ui.MessageTexts(),
            std::vector<std::string>{"An error occured writing the type definition file: " +
                                     dir.Path("types.typ") + ". The types may not have been saved."});
  EXPECT_EQ(TempDir::Read(dir.Path("types.typ")), kGif);
}

TEST_F(TypesFileTest, SpecialFilesAreNotReadAndDoNotHang) {
  const std::string fifo = dir.Path("fifo");
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here;
  // /dev/zero opens at once but never reaches an end.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(dir.Path("fifo.bmp").c_str(), 0600), 0);
  alarm(5);  // a blocked read fails the run quickly instead of hanging it
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    site.ui.Clear();
    site.state.ProgramOptions.TypesFile = path;
    LoadTypes(site.state);
    EXPECT_EQ(site.state.TypeTable.NoOfTypes(), 0);
    EXPECT_EQ(
        site.ui.MessageTexts(),
        std::vector<std::string>{"An error occured trying to load the type definitions from " + path +
                                 ". No Types have been loaded. To load the default types, re-install the "
                                 "file and re-start."});
  }
  // An icon that is a FIFO is one that cannot be loaded.
  site.ui.Clear();
  // The types file is an ordinary one again, so this load gets as far as the icon.
  site.state.ProgramOptions.TypesFile = dir.Write(
      "types.typ", "\"X\",\"x\",\"\",\"\",\"\",\"\",#FALSE#,#FALSE#,#FALSE#,\"fifo.bmp\",0,\"\"\r\n");
  LoadTypes(site.state);
  EXPECT_EQ(site.ui.MessageTexts(), std::vector<std::string>{"Could not load image " + dir.Path("fifo.bmp")});
  EXPECT_EQ(site.state.TypeTable.Item(1).IconFile, "default.bmp");
  EXPECT_FALSE(IsBmpFile("/dev/zero"));
  // Cancels the pending alarm, which would otherwise end the process during a later test.
  alarm(0);
}

TEST(BmpFile, AcceptsOnlyBitmapHeadersOfNonZeroSize) {
  TempDir dir;
  // Builds the older, shorter header: 14 bytes of file header plus 12 of core header make 26. Byte
  // 14 holds the header size, 12, and width and height follow as two-byte numbers at 18 and 20,
  // both set to 4.
  std::string os2 = BmpBytes(4, 4).substr(0, 26);
  os2[14] = 12;
  os2[18] = 4;
  os2[19] = 0;
  os2[20] = 4;
  os2[21] = 0;
  std::string badInfo = BmpBytes(4, 4);
  // The usual info header size is 40; 41 is a near miss that must be refused although the rest of
  // the file is intact.
  badInfo[14] = 41;
  const std::pair<std::string, bool> cases[] = {
      {BmpBytes(16, 16), true}, {os2, true},   {BmpBytes(16, 0), false},
      {badInfo, false},         {"BM", false}, {"GIF89a" + std::string(40, '\0'), false},
  };
  for (const auto& [bytes, ok] : cases) {
    EXPECT_EQ(IsBmpFile(dir.Write("x.bmp", bytes)), ok) << bytes.size();
  }
  EXPECT_FALSE(IsBmpFile(dir.Path("absent.bmp")));
  // The path of the directory itself: something that exists but is not a regular file.
  EXPECT_FALSE(IsBmpFile(dir.Path()));
}

}  // namespace
}  // namespace tessarin
