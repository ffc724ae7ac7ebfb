#include "install/machinefields.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ftp/ftptarget.h"

namespace tessarin {
namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

MachineFields Fields(PublishMethod method, const std::string& host, const std::string& port = "",
                     bool tlsInsecure = false, bool scheme = false, bool portWord = false) {
  MachineFields fields;
  fields.method = method;
  fields.host = host;
  fields.port = port;
  fields.tlsInsecure = tlsInsecure;
  fields.scheme = scheme;
  fields.portWord = portWord;
  return fields;
}

FtpProtocol ProtocolOf(PublishMethod method) {
  switch (method) {
    case PublishMethod::Ftps:
      return FtpProtocol::Ftps;
    case PublishMethod::Sftp:
      return FtpProtocol::Sftp;
    case PublishMethod::Ftp:
      break;
  }
  return FtpProtocol::Ftp;
}

// Every form the FTP program accepts comes back unchanged, and its fields say what the
// FTP program makes of it.
TEST(MachineFields, EveryAcceptedFormSplitsAsTheUploaderReadsItAndComposesBackUnchanged) {
  for (const std::string machine :
       {"example.org", "example.org 2121", "example.org:2121", "ftp://example.org", "ftp://example.org:2121",
        "ftp://example.org/", "ftp://example.org:2121/", "ftps://example.org", "ftps://example.org:990",
        "ftps://example.org 990", "ftps://127.0.0.1:2121 tls-insecure", "sftp://example.org",
        "sftp://[::1]:2222", "sftp://host_1.example.org 2222", "[::1]:21"}) {
    const MachineFields fields = SplitMachine(machine);
    EXPECT_EQ(ComposeMachine(fields), machine);
    const FtpTarget target = ParseFtpTarget(Words(machine));
    ASSERT_EQ(target.error, "") << machine;
    EXPECT_EQ(ProtocolOf(fields.method), target.protocol) << machine;
    EXPECT_EQ(fields.host, target.host) << machine;
    EXPECT_EQ(fields.port, target.port == 0 ? "" : std::to_string(target.port)) << machine;
    EXPECT_EQ(fields.tlsInsecure, target.tlsInsecure) << machine;
  }
}

// A text the FTP program refuses is kept whole, so the site file still holds what the user
// typed and installing still reports it.
TEST(MachineFields, ATextInNoAcceptedFormIsKeptWhole) {
  for (const std::string machine :
       {"", "example.org/folder", "ftp://example.org:port", "example.org tls-insecure", "ftp://", "a b c",
        "example.org:21 2121", "example.org "}) {
    const MachineFields fields = SplitMachine(machine);
    EXPECT_EQ(fields, Fields(PublishMethod::Ftp, machine)) << machine;
    EXPECT_EQ(ComposeMachine(fields), machine);
  }
}

// What the dialog stores when the method or port is changed in its fields.
TEST(MachineFields, FieldsComposeIntoTheMethodsForm) {
  struct Case {
    MachineFields fields;
    std::string machine;
  };
  const std::vector<Case> cases = {
      {Fields(PublishMethod::Ftp, "example.org", ""), "example.org"},
      {Fields(PublishMethod::Ftp, "example.org", "2121"), "example.org:2121"},
      {Fields(PublishMethod::Ftps, "example.org", ""), "ftps://example.org"},
      {Fields(PublishMethod::Ftps, "example.org", "990", true), "ftps://example.org:990 tls-insecure"},
      {Fields(PublishMethod::Sftp, "example.org", "2222"), "sftp://example.org:2222"},
      // An FTP machine turned into SFTP: the insecure word only goes with FTPS.
      {Fields(PublishMethod::Sftp, "example.org", "", true), "sftp://example.org"},
      {Fields(PublishMethod::Ftp, "example.org", "", true, true), "ftp://example.org"},
      {Fields(PublishMethod::Sftp, "example.org", "2222", false, false, true), "sftp://example.org 2222"},
  };
  for (const Case& c : cases) EXPECT_EQ(ComposeMachine(c.fields), c.machine);
}

}  // namespace
}  // namespace tessarin
