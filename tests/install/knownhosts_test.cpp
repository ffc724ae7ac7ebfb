/*
 * Checks how host keys are picked out of known_hosts files for one host and port, and what is made
 * of them afterwards. Files are written to a temporary directory and read by ReadKnownHosts under
 * the name KnownHostName builds; the keys found then decide the key types to offer and the text of
 * a new known hosts list. The second test has ssh-keygen hash the names, so it depends on that
 * program being installed.
 */
#include "ftp/knownhosts.h"

#include <gtest/gtest.h>

#include "install/serverprocess.h"
#include "support/tempdir.h"
#include "support/treefiles.h"

namespace tessarin {
namespace {

using testing_support::ReadFile;
using testing_support::RunWithInput;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr const char* kEd = "AAAAC3NzaC1lZDI1NTE5AAAAIAbc";
constexpr const char* kEcdsa = "AAAAE2VjZHNhLXNoYTItbmlzdHAyNTY=";
constexpr const char* kRsa = "AAAAB3NzaC1yc2EAAAADAQAB";

std::vector<std::string> Keys(const std::vector<KnownHostKey>& keys) {
  std::vector<std::string> shown;
  // The prefix keeps a revoked key apart from a plain one of the same type and value, which would
  // otherwise compare equal.
  for (const KnownHostKey& key : keys)
    shown.push_back((key.revoked ? "revoked " : "") + key.type + " " + key.key);
  return shown;
}

TEST(KnownHosts, LinesAreReadAsSshReadsThem) {
  TempDir dir;
  const std::string user = dir.Path("known_hosts");
  const std::string system = dir.Path("ssh_known_hosts");
  // Four lines should yield a key for port 2222: the first, the revoked one, whose * matches any
  // host, and so on to the last, which is split by tabs; the negated pattern rules its line out
  // although [*]:2222 matches too.
  WriteFile(user, std::string("# comment\n\n") + "[web.example.org]:2222 ssh-rsa " + kRsa + " comment\r\n" +
                      "web.example.org ssh-ed25519 " + kEd + "\n" +        // port 22 only
                      "[web.example.org]:2222 ssh-ed25519 not*base64\n" +  // unreadable
                      "[web.example.org]:2222 ssh-dss " + kRsa + "\n" +    // a type not offered
                      "@cert-authority [web.example.org]:2222 ssh-rsa " + kRsa + "\n" +
                      "@revoked * ssh-ed25519 " + kEd + "\n" +
                      "![web.example.org]:2222,[*]:2222 ecdsa-sha2-nistp256 " + kEcdsa + "\n" +
                      "[other.org]:2222,[*.example.org]:2222\tssh-ed25519\t" + kEd + "\n");
  WriteFile(system, std::string("[web.example.org]:222? ecdsa-sha2-nistp256 ") + kEcdsa + "\n");
  // The missing file in the middle must not stop the reading of the system file after it.
  const std::vector<KnownHostKey> keys =
      ReadKnownHosts({user, dir.Path("missing"), system}, KnownHostName("web.example.org", 2222));
  EXPECT_EQ(Keys(keys), (std::vector<std::string>{
                            std::string("ssh-rsa ") + kRsa,
                            std::string("revoked ssh-ed25519 ") + kEd,
                            std::string("ssh-ed25519 ") + kEd,
                            std::string("ecdsa-sha2-nistp256 ") + kEcdsa,
                        }));
  // The offer has its own order, whereas the text below puts the requested type first and keeps
  // the others in file order.
  EXPECT_EQ(HostKeyTypesToOffer(keys),
            (std::vector<std::string>{"ssh-ed25519", "ecdsa-sha2-nistp256", "ssh-rsa"}));
  EXPECT_EQ(KnownHostsText(keys, "[web.example.org]:2222", "ecdsa-sha2-nistp256"),
            std::string("[web.example.org]:2222 ecdsa-sha2-nistp256 ") + kEcdsa + "\n" +
                "[web.example.org]:2222 ssh-rsa " + kRsa + "\n[web.example.org]:2222 ssh-ed25519 " + kEd +
                "\n");

  // For port 22 the name has no brackets, so the bracketed lines drop out.
  EXPECT_EQ(Keys(ReadKnownHosts({user}, KnownHostName("web.example.org", 22))),
            (std::vector<std::string>{std::string("ssh-ed25519 ") + kEd,
                                      std::string("revoked ssh-ed25519 ") + kEd}));
  EXPECT_EQ(KnownHostName("::1", 2222), "[::1]:2222");
}

// ssh-keygen -H writes host names hashed.
TEST(KnownHosts, HashedHostNamesMatchOnlyTheirHost) {
  TempDir dir;
  const std::string file = dir.Path("known_hosts");
  WriteFile(file, std::string("[127.0.0.1]:2200 ssh-ed25519 ") + kEd + "\nother.org ssh-rsa " + kRsa + "\n");
  ASSERT_EQ(RunWithInput({"/usr/bin/ssh-keygen", "-q", "-H", "-f", file}, "/dev/null"), 0);
  // Without this check the test could pass on names that were never hashed.
  ASSERT_EQ(ReadFile(file).find("127.0.0.1"), std::string::npos);
  EXPECT_EQ(Keys(ReadKnownHosts({file}, "[127.0.0.1]:2200")),
            (std::vector<std::string>{std::string("ssh-ed25519 ") + kEd}));
  EXPECT_EQ(Keys(ReadKnownHosts({file}, "other.org")),
            (std::vector<std::string>{std::string("ssh-rsa ") + kRsa}));
  // The port is part of the hashed name, so a neighbouring port finds nothing.
  EXPECT_TRUE(ReadKnownHosts({file}, "[127.0.0.1]:2201").empty());
}

}  // namespace
}  // namespace tessarin
