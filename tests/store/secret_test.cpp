#include <gtest/gtest.h>

#include <cstdlib>

#include "store/secret/libsecretstore.h"
#include "store/sitefile.h"
#include "store/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

// These tests talk to a real Secret Service and run through with-keyring.sh, which starts one.
class SecretServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("TESSARIN_KEYRING_SESSION"), nullptr) << "run through tests/store/with-keyring.sh";
  }
  LibsecretPasswordStore store;
};

TEST_F(SecretServiceTest, StoresFindsAndForgetsAPasswordPerMachineAndUser) {
  EXPECT_EQ(store.Lookup("ftp.example", "anna"), std::nullopt);
  ASSERT_TRUE(store.Store("ftp.example", "anna", "first"));
  ASSERT_TRUE(store.Store("ftp.example", "anna", "p\xC3\xA4ss word"));
  ASSERT_TRUE(store.Store("ftp.example", "ben", "other"));
  EXPECT_EQ(LibsecretPasswordStore().Lookup("ftp.example", "anna"), "p\xC3\xA4ss word");
  EXPECT_EQ(store.Lookup("ftp.example", "ben"), "other");
  EXPECT_EQ(store.Lookup("ftp.other", "anna"), std::nullopt);
  store.Remove("ftp.example", "anna");
  EXPECT_EQ(store.Lookup("ftp.example", "anna"), std::nullopt);
  EXPECT_EQ(store.Lookup("ftp.example", "ben"), "other");
}

TEST_F(SecretServiceTest, SavedSiteKeepsItsPasswordInTheServiceOnly) {
  TempDir dir;
  TestSite site;
  site.state.SiteOptions.Machine = "ftp.site";
  site.state.SiteOptions.Username = "carl";
  site.state.SiteOptions.Password = "never-in-the-file";
  const std::string path = dir.Path("site.site");
  ASSERT_EQ(CloseFile(site.state, path, store), SaveOutcome::Saved);
  EXPECT_TRUE(site.ui.Messages().empty());
  EXPECT_EQ(TempDir::Read(path).find("never-in-the-file"), std::string::npos);

  TestSite reopened;
  SiteInit(reopened.state);
  ASSERT_EQ(OpenFile(reopened.state, path, store).outcome, OpenOutcome::Loaded);
  EXPECT_EQ(reopened.state.SiteOptions.Password, "never-in-the-file");
}

}  // namespace
}  // namespace tessarin
