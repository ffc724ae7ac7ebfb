/*
 * Tests the libsecret password store against a running Secret Service, first directly and then
 * through saving and opening a site. The first test hides the session bus and checks that no gdbus
 * thread appears; that thread stays once started, so the test must run before the others make
 * contact. Later tests share one keyring and use different user names, so what one leaves behind
 * does not disturb the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "store/secret/libsecretstore.h"
#include "store/sitefile.h"
#include "support/tempdir.h"
#include "support/testsite.h"

namespace tessarin {
namespace {

using testing_support::TempDir;
using testing_support::TestSite;

// These tests talk to a real Secret Service and run through with-keyring.sh, which starts one.
class SecretServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test reaches out to the
    // user's own keyring by accident.
    ASSERT_NE(std::getenv("TESSARIN_KEYRING_SESSION"), nullptr) << "run through tests/store/with-keyring.sh";
  }
  LibsecretPasswordStore store;
};

// Whether the process runs the D-Bus thread that the first contact with the service starts.
bool TalksToTheBus() {
  std::error_code error;
  // With the error code overload, a folder that cannot be opened gives an empty loop, and the
  // answer is then false.
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name == "gdbus") return true;
  }
  return false;
}

// Kept first: it checks that nothing has contacted the service in this process yet.
TEST_F(SecretServiceTest, WithoutASessionBusTheServiceIsNotContactedAndNothingIsKept) {
  ASSERT_FALSE(TalksToTheBus());
  TempDir runtime;
  std::map<std::string, std::string> saved;
  // GDBus can find a session bus by its address, by a socket in the runtime directory or by
  // starting one through the X display, so all three ways are closed.
  for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "XDG_RUNTIME_DIR"}) {
    if (const char* value = std::getenv(name)) saved[name] = value;
    unsetenv(name);
  }
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);  // a runtime directory without a bus

  LibsecretPasswordStore headless;
  EXPECT_FALSE(headless.Store("ftp.example", "dora", "secret"));
  EXPECT_EQ(headless.Lookup("ftp.example", "dora"), std::nullopt);
  headless.Remove("ftp.example", "dora");
  EXPECT_FALSE(TalksToTheBus());

  unsetenv("XDG_RUNTIME_DIR");
  for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
  EXPECT_EQ(store.Lookup("ftp.example", "dora"), std::nullopt);  // the bus is back: nothing was kept
  // Shows that the thread check does notice contact, which gives the two negative checks above
  // their meaning.
  EXPECT_TRUE(TalksToTheBus());
}

TEST_F(SecretServiceTest, StoresFindsAndForgetsAPasswordPerMachineAndUser) {
  EXPECT_EQ(store.Lookup("ftp.example", "anna"), std::nullopt);
  ASSERT_TRUE(store.Store("ftp.example", "anna", "first"));
  // Storing again for the same machine and user replaces the password. The new one holds a space
  // and non-ASCII bytes, which must come back unchanged.
  ASSERT_TRUE(store.Store("ftp.example", "anna", "p\xC3\xA4ss word"));
  ASSERT_TRUE(store.Store("ftp.example", "ben", "other"));
  // A new store object has nothing remembered, so the answer has to come from the service.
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
