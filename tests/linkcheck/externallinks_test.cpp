// External links against a local HTTP server.
#include <gtest/gtest.h>

#include <map>

#include "httpserver.h"
#include "linkcheck/linkcheck.h"
#include "linksite.h"

namespace tessarin {
namespace {

using namespace std::chrono_literals;
using testing_support::HttpServer;
using testing_support::LinkSite;

class ExternalLinksTest : public ::testing::Test {
 protected:
  // Eight links lead to the test server, three of them to /ok once the fragment is dropped, so
  // that repeated questions would show in the server's counts. The ftp and the local link follow
  // last.
  ExternalLinksTest() {
    std::string page;
    for (const char* path : {"/ok", "/ok#part", "/missing", "/loop", "/hop", "/nohead", "/slow", "/ok"})
      page += "<a href=\"" + server.Url(path) + "\">x</a>\n";
    page += "<a href=\"ftp://127.0.0.1/file\">ftp</a><a href=\"local.htm\">local</a>\n";
    s.File("HOME", "index.htm", "Html", page);
  }

  std::map<std::string, std::string> Reasons(const LinkCheckResult& result) {
    std::map<std::string, std::string> reasons;
    // Keyed by URL, so a URL reported twice would show once; the test therefore checks the number
    // of broken links as well.
    for (const BrokenLink& broken : result.broken) reasons[broken.url] = broken.reason;
    return reasons;
  }

  HttpServer server;
  LinkSite s;
};

TEST_F(ExternalLinksTest, EachUrlIsAskedOnceAndFailuresAreReported) {
  ASSERT_TRUE(server.Running());
  // Asks other servers, waits 300 ms for an answer and uses one thread. /slow holds its answer for
  // up to five seconds, far beyond that wait.
  const LinkCheckResult result = CheckLinks(s.site.state, {true, 300ms, 1});
  EXPECT_EQ(Reasons(result), (std::map<std::string, std::string>{
                                 {server.Url("/missing"), "the server answered 404"},
                                 {server.Url("/loop"), "more than 5 redirects"},
                                 {server.Url("/slow"), "no answer within 300 ms"},
                                 {"local.htm", "no file of the site is installed as local.htm"},
                             }));
  // Broken links keep the order of the page.
  ASSERT_EQ(result.broken.size(), 4u);
  // The local link stands last on the page and stays last, though it needs no answer from a
  // server.
  EXPECT_EQ(result.broken.back().url, "local.htm");
  // Only the ftp link is skipped.
  EXPECT_EQ(result.externalSkipped, 1);
  EXPECT_EQ(server.Requests("HEAD", "/ok"), 2);  // once itself, once at the end of /hop
  EXPECT_EQ(server.Requests("GET", "/ok"), 0);
  // The first request and the five redirects that are followed; the sixth redirect ends it.
  EXPECT_EQ(server.Requests("HEAD", "/loop"), 6);
  EXPECT_EQ(server.Requests("HEAD", "/nohead"), 1);
  EXPECT_EQ(server.Requests("GET", "/nohead"), 1);
  EXPECT_EQ(server.Requests("GET", "/missing"), 1);  // GET after the failed HEAD
}

TEST_F(ExternalLinksTest, WithoutTheOptionNoServerIsAsked) {
  const LinkCheckResult result = CheckLinks(s.site.state, {});
  EXPECT_EQ(result.broken.size(), 1u);
  // Skipped links are counted one by one, not by distinct URL: eight to the server, with /ok
  // repeated, and the ftp link.
  EXPECT_EQ(result.externalSkipped, 9);
  EXPECT_EQ(server.Requests("HEAD", "/ok"), 0);
}

TEST(ExternalLinksAtOnceTest, AtMostEightRequestsAreOpenAtOnce) {
  HttpServer server;
  ASSERT_TRUE(server.Running());
  LinkSite s;
  std::string page;
  for (int i = 0; i < 20; ++i) page += "<a href=\"" + server.Url("/hold/" + std::to_string(i)) + "\">x</a>\n";
  s.File("HOME", "index.htm", "Html", page);
  // The five seconds leave ample room for /hold, which answers after a tenth of a second, so
  // requests waiting for their turn do not time out.
  const LinkCheckResult result = CheckLinks(s.site.state, {true, 5s, 1});
  EXPECT_TRUE(result.broken.empty());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(server.Requests("HEAD", "/hold/" + std::to_string(i)), 1) << i;
  // This is an upper bound only, as the number that really overlap depends on timing.
  EXPECT_LE(server.MostAtOnce(), 8);
}

}  // namespace
}  // namespace tessarin
