/*
 * Checks how the program finds, reads and writes its options file, and what the user is told when
 * that goes wrong. The fixture makes a temporary folder stand in for the program's folder, so
 * InitProgramState sets OptionsFile to a path inside it before a test calls LoadOptions or
 * SaveOptions. Messages collect in the TestSite's ui, where tests compare their exact text and
 * style. The two tests of an installed program redirect XDG_CONFIG_HOME first, because
 * InitProgramState takes the user's settings folder from it.
 */
#include "store/optionsfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "store/startup.h"
#include "store/typesfile.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

// The two members are constructed before the constructor body runs, so InitProgramState can
// already use the folder's path and the site's state. GoogleTest builds a new fixture for each
// test, so no options file carries over from one test to the next.
class OptionsFileTest : public ::testing::Test {
 protected:
  OptionsFileTest() { InitProgramState(site.state, dir.Path()); }
  // The path is built from the temporary folder, so this text fits only while OptionsFile is still
  // the one the constructor set. A test that moves the options file must spell out its own
  // message.
  std::string Warning() const {
    return "Could not load the Tessarin Options from " + dir.Path("tessarin.ini") + ". Using Defaults.";
  }
  TempDir dir;
  TestSite site;
};

TEST_F(OptionsFileTest, StartUpPutsTheOptionsFileBesideTheProgram) {
  // Stale values go in first; otherwise the checks for an empty SrcDir and a cleared change flag
  // would pass even if InitProgramState reset nothing.
  site.state.SiteOptions.SrcDir = "old";
  site.state.fSiteChanged = true;
  InitProgramState(site.state, "/opt/tessarin");
  EXPECT_EQ(site.state.AppPath, "/opt/tessarin");
  EXPECT_EQ(site.state.OptionsFile, "/opt/tessarin/tessarin.ini");
  EXPECT_EQ(site.state.SiteOptions.SrcDir, "");
  EXPECT_FALSE(site.state.fSiteChanged);
}

// Points the user's settings folder at a temporary one for the test's lifetime.
class UserSettings {
 public:
  explicit UserSettings(const std::string& dir) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // once setenv changes the same variable.
    if (old != nullptr) old_ = old;
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  }
  // An empty optional means the variable was not set at all, which differs from set but empty, so
  // it is removed again instead of being set to "".
  ~UserSettings() {
    if (old_)
      setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }
  // A copy would restore the variable a second time, possibly in the middle of another test.
  UserSettings(const UserSettings&) = delete;
  UserSettings& operator=(const UserSettings&) = delete;

 private:
  std::optional<std::string> old_;
};

TEST_F(OptionsFileTest, AnInstalledProgramKeepsItsFilesInShareAndFindsTheAdapterBesideIt) {
  const UserSettings settings(dir.Path("config"));
  // A build tree: the program's files lie beside the executables.
  EXPECT_EQ(ProgramFilesDir(dir.Path()), dir.Path());
  const std::string bin = dir.MakeDir("usr/bin");
  // The bin folder alone does not make an installation: until share/tessarin exists next to it,
  // ProgramFilesDir returns the folder it was given. Creating the share folder below is what
  // changes the answer for the same argument.
  EXPECT_EQ(ProgramFilesDir(bin), bin);

  const std::string share = dir.MakeDir("usr/share/tessarin");
  EXPECT_EQ(ProgramFilesDir(bin), share);
  InitProgramState(site.state, bin);
  EXPECT_EQ(site.state.BinPath, bin);
  EXPECT_EQ(site.state.AppPath, share);
  EXPECT_EQ(site.state.OptionsFile, dir.Path("config/tessarin/tessarin.ini"));
  // No options file was written, so these are defaults: the types file is looked for in AppPath
  // (share), but the FTP program in BinPath (bin).
  LoadOptions(site.state);
  EXPECT_EQ(site.state.ProgramOptions.TypesFile, share + "/types.typ");
  EXPECT_EQ(site.state.ProgramOptions.FtpProgram, bin + "/tessarin-ftp");
}

TEST_F(OptionsFileTest, AnInstalledProgramKeepsEachUsersOptionsAndChangedTypesInTheirSettingsFolder) {
  const UserSettings settings(dir.Path("config"));
  const std::string bin = dir.MakeDir("usr/bin");
  const std::string share = dir.MakeDir("usr/share/tessarin");
  // The fourth item is #FALSE#, while the default for fGenerateChildren is true. The check of that
  // flag after loading therefore shows that the file was really read and not replaced by defaults.
  const std::string shipped =
      "\"" + share + "/types.typ\",\"/usr/bin/tessarin-ftp\",#TRUE#,#FALSE#,#FALSE#\r\n";
  dir.Write("usr/share/tessarin/tessarin.ini", shipped);
  const std::string shippedTypes = dir.Write("usr/share/tessarin/types.typ", "");

  // The first start makes the user's options from the installation's, privately.
  InitProgramState(site.state, bin);
  const std::string userOptions = dir.Path("config/tessarin/tessarin.ini");
  ASSERT_EQ(site.state.OptionsFile, userOptions);
  EXPECT_EQ(TempDir::Read(userOptions), shipped);
  struct stat folder {};
  ASSERT_EQ(stat(dir.Path("config/tessarin").c_str(), &folder), 0);
  // The mask keeps only the permission bits; 0700 lets nobody but the owner list or enter the
  // folder.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  LoadProgramFiles(site.state);
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_EQ(site.state.ProgramOptions.TypesFile, shippedTypes);
  EXPECT_FALSE(site.state.ProgramOptions.fGenerateChildren);

  // Changed types go to the settings folder, and the options name them from then on; the
  // installation's files stay as shipped.
  TypeObj type;
  type.Name = "Page";
  type.Extension = "tpl";
  site.state.TypeTable.Append(type);
  // SaveTypes does more than write the table: it also moves ProgramOptions.TypesFile from the
  // shipped file to the user's one. The later start finds that path in the user's options file, so
  // the change must reach the disk too.
  ASSERT_TRUE(SaveTypes(site.state));
  const std::string userTypes = dir.Path("config/tessarin/types.typ");
  EXPECT_EQ(site.state.ProgramOptions.TypesFile, userTypes);
  EXPECT_NE(TempDir::Read(userTypes).find("\"Page\""), std::string::npos);
  EXPECT_EQ(TempDir::Read(shippedTypes), "");
  EXPECT_EQ(TempDir::Read(dir.Path("usr/share/tessarin/tessarin.ini")), shipped);

  // A later start keeps the user's own options.
  TestSite later;
  // A second TestSite has none of the first one's memory, so the types path and the one type it
  // ends up with can only come from the files.
  InitProgramState(later.state, bin);
  LoadProgramFiles(later.state);
  EXPECT_EQ(later.state.ProgramOptions.TypesFile, userTypes);
  EXPECT_EQ(later.state.TypeTable.NoOfTypes(), 1);
}

TEST_F(OptionsFileTest, UnreadableFileGivesOneWarningAndEveryDefault) {
  // In order: no file at all, four items where five are needed, a word in place of a flag, and a
  // string without its closing quote. The empty entry must stay first, since it writes nothing and
  // relies on the folder not holding a tessarin.ini yet.
  const std::string cases[] = {
      "",
      "\"types\",\"ftp\",#FALSE#,#FALSE#",
      "\"types\",\"ftp\",maybe,#FALSE#,#TRUE#\r\n",
      "\"types",
  };
  for (const std::string& contents : cases) {
    SCOPED_TRACE(contents);
    site.ui.Clear();
    if (!contents.empty()) dir.Write("tessarin.ini", contents);
    // The default is false, so a value left over from before the load would show up in the
    // comparison below.
    site.state.ProgramOptions.fChildrenAsTokens = true;
    LoadOptions(site.state);
    EXPECT_EQ(site.ui.MessageTexts(), std::vector<std::string>{Warning()});
    EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Exclamation);
    const ProgramSettings& o = site.state.ProgramOptions;
    // In the second and third cases "types" and "ftp" are readable, yet the defaults are expected
    // for them too: a load that fails part way must not leave a mix of read and default values.
    EXPECT_EQ(std::tie(o.TypesFile, o.FtpProgram, o.fAutoGenerate, o.fGenerateChildren, o.fChildrenAsTokens),
              std::make_tuple(dir.Path("types.typ"), dir.Path("tessarin-ftp"), true, true, false));
  }
}

TEST_F(OptionsFileTest, SavedOptionsReadBackTheSame) {
  site.state.ProgramOptions = {"/x/my types.typ", "/usr/bin/ftp", false, true, true};
  ASSERT_TRUE(SaveOptions(site.state));
  EXPECT_EQ(TempDir::Read(dir.Path("tessarin.ini")),
            "\"/x/my types.typ\",\"/usr/bin/ftp\",#FALSE#,#TRUE#,#TRUE#\r\n");
  // Clearing the options in memory makes sure that the values compared below come from the file.
  site.state.ProgramOptions = {};
  LoadOptions(site.state);
  EXPECT_TRUE(site.ui.Messages().empty());
  const ProgramSettings& o = site.state.ProgramOptions;
  EXPECT_EQ(std::tie(o.TypesFile, o.FtpProgram, o.fAutoGenerate, o.fGenerateChildren, o.fChildrenAsTokens),
            std::make_tuple("/x/my types.typ", "/usr/bin/ftp", false, true, true));
}

TEST_F(OptionsFileTest, FailedSaveWarnsAndKeepsTheOptions) {
  site.state.OptionsFile = dir.Path("no-dir/tessarin.ini");
  site.state.ProgramOptions.FtpProgram = "kept";
  EXPECT_FALSE(SaveOptions(site.state));
  EXPECT_EQ(site.ui.MessageTexts(), std::vector<std::string>{"Could not save the Tessarin Options into " +
                                                             dir.Path("no-dir/tessarin.ini")});
  EXPECT_EQ(site.state.ProgramOptions.FtpProgram, "kept");
}

TEST_F(OptionsFileTest, AReadOnlyOptionsFileIsNotReplacedAndSaysSo) {
  const std::string before = "\"/old/types.typ\",\"ftp\",#TRUE#,#TRUE#,#FALSE#\r\n";
  const std::string ini = dir.Write("tessarin.ini", before);
  // The folder stays writable, and renaming a new file over the old one needs only that. The
  // refusal therefore depends on SaveOptions heeding the mode of the options file itself.
  chmod(ini.c_str(), 0444);
  site.state.ProgramOptions.FtpProgram = "changed";
  EXPECT_FALSE(SaveOptions(site.state));
  EXPECT_EQ(site.ui.MessageTexts(),
            std::vector<std::string>{"Could not save the Tessarin Options into " + ini});
  EXPECT_EQ(site.ui.Messages()[0].style, MsgStyle::Exclamation);
  EXPECT_EQ(TempDir::Read(ini), before);
}

TEST_F(OptionsFileTest, AnOptionsFileThatIsNotARegularFileGivesTheDefaults) {
  // Opening a named pipe for reading normally waits until a writer appears, and none ever does
  // here.
  ASSERT_EQ(mkfifo(dir.Path("tessarin.ini").c_str(), 0600), 0);
  alarm(5);  // a blocked read fails the run quickly instead of hanging it
  site.state.ProgramOptions.FtpProgram = "stale";
  LoadOptions(site.state);
  // Cancels the pending alarm, whose signal would otherwise end the whole test program during a
  // later test.
  alarm(0);
  EXPECT_EQ(site.ui.MessageTexts(), std::vector<std::string>{Warning()});
  EXPECT_EQ(site.state.ProgramOptions.FtpProgram, dir.Path("tessarin-ftp"));
}

}  // namespace
}  // namespace tessarin
