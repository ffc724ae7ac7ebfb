/*
 * Runs the type commands through the command line against a types file in a temporary folder, then
 * compares exit status, output and the file's exact text. The fixture writes an ini file that
 * names the types file, so a command without --types works on that one. Each call of Cli is a
 * whole run that loads the file afresh; state passes from one call to the next through the file
 * alone, and Types() rereads it after a run. Rows are compared byte for byte, since the field
 * order and CR LF endings are part of the format.
 */
#include <gtest/gtest.h>

#include "cli/cli.h"
#include "support/bmp.h"
#include "support/clirun.h"
#include "support/tempdir.h"

namespace tessarin::cli {
namespace {

using testing_support::BmpBytes;
using testing_support::CliResult;
using testing_support::TempDir;

// The number before the last text counts the attribute lines that follow the row: 1 here, for
// "class","page", and 0 for the folder.
const std::string kPage =
    "\"Page\",\"tpl\",\"none\",\"none\",\"htm\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",1,\"<a>%desc%</"
    "a>\"\r\n"
    "\"class\",\"page\"\r\n";
const std::string kFolder =
    "\"Folder\",\"\",\"none\",\"none\",\"\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",0,\"\"\r\n";

class TypesCliTest : public ::testing::Test {
 protected:
  TypesCliTest() {
    // The icons named in the tests must exist in the program's directory. Default.bmp is the one a
    // type gets when none is given, and differs from default.bmp where case counts.
    app.Write("default.bmp", BmpBytes(16, 16));
    app.Write("Default.bmp", BmpBytes(16, 16));
    app.Write("text.bmp", BmpBytes(16, 16));
    app.Write("tessarin.ini", "\"" + app.Path("types.typ") + "\",\"ftp\",#TRUE#,#TRUE#,#FALSE#\r\n");
    typesFile = app.Write("types.typ", kPage + kFolder);
  }

  CliResult Cli(std::vector<std::string> args) {
    return testing_support::RunCliCaptured(args, app.Path(), passwords);
  }
  std::string Types() { return TempDir::Read(typesFile); }

  TempDir app;
  std::string typesFile;
  MemoryPasswordStore passwords;
};

TEST_F(TypesCliTest, TypesListsEveryTypeInTableOrderWithoutASiteFile) {
  const CliResult r = Cli({"types"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  // Columns are parted by tabs and empty ones are kept. Attributes come last as name=value, so
  // Folder, which has none, ends after its icon; the expression isn't listed.
  EXPECT_EQ(r.out,
            "Page\ttpl\tnone\tnone\thtm\t\tno\tno\tyes\tdefault.bmp\tclass=page\n"
            "Folder\t\tnone\tnone\t\t\tno\tno\tyes\tdefault.bmp\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(TypesCliTest, AddUpdateAttributesAndRemoveWriteTheTypesFile) {
  // Fields that aren't named are stored as empty texts, not as "none", and --install sets the
  // third flag.
  CliResult r = Cli({"type-add", "Text", "ext=txt", "editor=/usr/bin/ed", "icon=text.bmp", "--install"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_EQ(
      Types(),
      kPage + kFolder +
          "\"Text\",\"txt\",\"/usr/bin/ed\",\"\",\"\",\"\",#FALSE#,#FALSE#,#TRUE#,\"text.bmp\",0,\"\"\r\n");

  // An update touches the named fields alone: the extension, editor and icon given above are still
  // there in the row checked below.
  r = Cli({"type-update", "Text", "genext=html", "--binary", "--no-install"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  // A repeated attribute keeps its first place and takes its last value. Four words therefore give
  // the expression and two attributes: lang=de, then class=text.
  r = Cli({"type-attribs", "Text", "expr=<pre>%desc%</pre>", "lang=en", "class=text", "lang=de"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_EQ(Types(),
            kPage + kFolder +
                "\"Text\",\"txt\",\"/usr/bin/ed\",\"\",\"html\",\"\",#TRUE#,#FALSE#,#FALSE#,\"text.bmp\",2,"
                "\"<pre>%desc%</pre>\"\r\n\"lang\",\"de\"\r\n\"class\",\"text\"\r\n");

  // Without expr= the expression stays; the attributes are replaced.
  r = Cli({"type-attribs", "Page"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  // The count falls from 1 to 0 and "Folder" follows directly, which shows that the attribute line
  // went with it.
  EXPECT_NE(
      Types().find("\"Page\",\"tpl\",\"none\",\"none\",\"htm\",\"\",#FALSE#,#FALSE#,#TRUE#,\"default.bmp\",0,"
                   "\"<a>%desc%</a>\"\r\n\"Folder\""),
      std::string::npos);

  r = Cli({"type-remove", "Page"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_EQ(Cli({"types"}).out.substr(0, 7), "Folder\t");
}

TEST_F(TypesCliTest, TypeAddWithoutAnIconTakesTheEditorsStartingIconAndQuotesBecomeApostrophes) {
  // A double quote ends a text in the types file, so each becomes an apostrophe: Say "x" is stored
  // as Say 'x', and the extension "x as 'x.
  const CliResult r = Cli({"type-add", "Say \"x\"", "ext=\"x"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_NE(
      Types().find("\"Say 'x'\",\"'x\",\"\",\"\",\"\",\"\",#FALSE#,#FALSE#,#FALSE#,\"Default.bmp\",0,\"\""),
      std::string::npos);
}

TEST_F(TypesCliTest, RefusalsSayTheDialogsMessagesExitWithOneAndLeaveTheFile) {
  const std::string elsewhere = app.Write("sub/other.bmp", BmpBytes(2, 2));
  const struct {
    std::vector<std::string> args;
    std::string message;
    // Whether the file differs afterwards. Just the icon case does: it gives a message, yet the
    // update itself is carried out.
    bool changed;
  } cases[] = {
      {{"type-add", ""}, "You must enter a Name for the type", false},
      {{"type-add", "Page"}, "This type already exists. You must use update", false},
      {{"type-update", "Pages", "ext=x"}, "This type does not already exist. You will have to add it", false},
      {{"type-remove", "page"}, "Type is not valid", false},
      {{"type-attribs", "Nothing", "a=b"}, "Type is not valid", false},
      {{"type-add", "T", "editor=/bin/ed\nx"},
       "A type's texts may not hold a line break: the types file keeps each on one line, and would be "
       "damaged",
       false},
      {{"type-attribs", "Page", "expr=a\nb"},
       "A type's texts may not hold a line break: the types file keeps each on one line, and would be "
       "damaged",
       false},
      // As in the editor, an icon outside the program's directory is replaced, and said so.
      {{"type-update", "Folder", "ext=dir", "icon=" + elsewhere},
       "Icons must be in the same directory as the executable. This icon is not in " + app.Path(),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Written anew for each case, so that no case sees a change made by an earlier one. Names are
    // matched with case, which is why removing "page" fails although "Page" exists.
    app.Write("types.typ", kPage + kFolder);
    const CliResult r = Cli(c.args);
    EXPECT_EQ(r.status, kExitMessages);
    EXPECT_EQ(r.err, "tessarin: " + c.message + "\n");
    EXPECT_EQ(Types() != kPage + kFolder, c.changed);
  }
}

TEST_F(TypesCliTest, UnknownWordsAreUsageErrors) {
  // The words fail for different reasons: an unknown field, a word without "=", an attribute with
  // an empty name, and switches that the command doesn't take.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"type-add", "T", "colour=red"},
                                             {"type-update", "Page", "ext"},
                                             {"type-attribs", "Page", "novalue"},
                                             {"type-attribs", "Page", "=x"},
                                             {"type-remove", "Page", "--binary"},
                                             {"type-add", "T", "--no-binary"}}) {
    SCOPED_TRACE(args.back());
    const CliResult r = Cli(args);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_EQ(Types(), kPage + kFolder);
  }
  EXPECT_EQ(Cli({"type-remove"}).status, kExitUsage);
}

TEST_F(TypesCliTest, TheTypesOptionPicksTheFileReadAndWritten) {
  // The ini file still names types.typ, so the last check shows that the option replaces that
  // choice for writing too.
  const std::string other = app.Write("other.typ", kFolder);
  const CliResult r = Cli({"--types", other, "type-add", "Extra"});
  EXPECT_EQ(r.status, kExitClean) << r.err;
  EXPECT_NE(TempDir::Read(other).find("\"Extra\""), std::string::npos);
  EXPECT_EQ(Types(), kPage + kFolder);
}

TEST_F(TypesCliTest, AMissingTypesFileIsCreatedButADamagedOneIsNeverOverwritten) {
  const std::string fresh = app.Path("fresh.typ");
  // The type is added and saved, but the message about the missing file still turns the exit
  // status into kExitMessages.
  CliResult r = Cli({"--types", fresh, "type-add", "First"});
  EXPECT_EQ(r.status, kExitMessages);
  EXPECT_EQ(r.err,
            "tessarin: The type definition file is missing: " + fresh + ". No types have been loaded.\n");
  EXPECT_NE(TempDir::Read(fresh).find("\"First\""), std::string::npos);

  // One whole row, then a text whose quote never closes. Writing back just what could be loaded
  // would drop that rest, so the file must stay as it is byte for byte.
  const std::string damaged = app.Write("damaged.typ", kPage + "\"broken");
  r = Cli({"--types", damaged, "type-add", "Second"});
  EXPECT_EQ(r.status, kExitMessages);
  EXPECT_NE(r.err.find("tessarin: The types were not written back to " + damaged), std::string::npos)
      << r.err;
  EXPECT_EQ(TempDir::Read(damaged), kPage + "\"broken");
}

TEST_F(TypesCliTest, AFailedSaveIsSaidAndExitsWithOne) {
  // The folder no-dir doesn't exist, so the file can't be created. The message is searched for
  // within the output, which leaves room for others beside it.
  const CliResult r = Cli({"--types", app.Path("no-dir/types.typ"), "type-add", "X"});
  EXPECT_EQ(r.status, kExitMessages);
  EXPECT_NE(r.err.find("tessarin: An error occured writing the type definition file: " +
                       app.Path("no-dir/types.typ")),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace tessarin::cli
