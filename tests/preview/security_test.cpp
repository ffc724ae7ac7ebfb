// The preview server as an attack surface, driven with a real HTTP client (libcurl).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "loadeddemo.h"
#include "model/webobj.h"
#include "support/previewclient.h"

namespace tessarin {
namespace {

namespace fs = std::filesystem;
using testing_support::Fetch;
using testing_support::HttpReply;
using testing_support::LoadedDemo;
using testing_support::Request;
using testing_support::ServedSite;

constexpr const char* kSecret = "SECRET-OUTSIDE-THE-SOURCE";

// The demo with objects that must never be served beside one that may: files whose names
// are never served, links out of the source directory and into it, and the site and types
// files themselves under other names.
class PreviewSecurity : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto& d = loaded.demo;
    loaded.dir.Write("outside.txt", kSecret);
    loaded.dir.Write("src/old.bak", kSecret);
    loaded.dir.Write("src/ftp.tmp", kSecret);
    loaded.dir.Write("src/.hidden.gif", kSecret);
    loaded.dir.Write("src/stray.gif", kSecret);
    fs::create_symlink(loaded.dir.Path("outside.txt"), d.srcDir + "/leak.gif");
    fs::create_symlink("../../outside.txt", d.srcDir + "/news/leak2.gif");
    fs::create_symlink("logo.gif", d.srcDir + "/inside.gif");
    fs::create_hard_link(d.siteFile, d.srcDir + "/site.gif");
    fs::create_hard_link(d.appDir + "/types.typ", d.srcDir + "/types.gif");
    for (const char* file : {"old.bak", "ftp.tmp", ".hidden.gif", "leak.gif", "news\\leak2.gif", "inside.gif",
                             "site.gif", "types.gif"}) {
      WebObj& obj = loaded.state.SiteObjects.AppendFresh();
      obj.RefName = std::string("$X") + file;
      obj.Filename = file;
      obj.ObjType = "GIF Image";
    }
    server = std::make_unique<ServedSite>(loaded.state, PreviewOptions{0, false, d.siteFile, nullptr});
    port = server->Address().substr(17, server->Address().size() - 18);
  }

  LoadedDemo loaded;
  std::unique_ptr<ServedSite> server;
  std::string port;
};

TEST_F(PreviewSecurity, OnlyTheSitesInstalledFilesAreServedAndNothingOutsideTheSource) {
  const struct Case {
    const char* path;
    long status;
  } cases[] = {
      {"/", 200},
      {"/index.htm", 200},
      {"/logo.gif", 200},
      {"/news/photo.png", 200},
      {"/inside.gif", 200},  // a link that stays inside the source directory
      {"/news", 301},        // a folder, asked for without its "/"
      {"/news/", 404},       // a folder without an index page: no listing
      {"/../demo.site", 404},
      {"/%2e%2e/demo.site", 404},
      {"/%2E%2E/outside.txt", 404},
      {"/news/%2e%2e/index.htm", 404},
      {"/news/../index.htm", 404},
      {"/./index.htm", 404},
      {"/news%2fphoto.png", 404},  // an encoded "/"
      {"/news%2Fphoto.png", 404},
      {"/news%5cphoto.png", 404},  // an encoded "\"
      {"/news\\photo.png", 404},
      {"//etc/passwd", 404},
      {"/%2fetc/passwd", 404},
      {"/index.htm%00", 404},
      {"/index.htm%", 404},
      {"/%zzindex.htm", 404},
      {"/leak.gif", 404},        // a link out of the source directory
      {"/news/leak2.gif", 404},  // the same, relative, from a folder
      {"/site.gif", 404},        // the site file under another name
      {"/types.gif", 404},       // the types file under another name
      {"/old.bak", 404},
      {"/ftp.tmp", 404},
      {"/.hidden.gif", 404},
      {"/stray.gif", 404},         // on disk, but not part of the site
      {"/header.inc", 404},        // an include fragment, never installed
      {"/index.tpl", 404},         // a page's source, never installed
      {"/.tessarin/events", 404},  // the event stream's folder is no file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const HttpReply reply = Fetch(server->Url("/") + std::string(c.path).substr(1));
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.body.find(kSecret), std::string::npos);
    EXPECT_EQ(reply.body.find("\"Tessarin\""), std::string::npos);  // the site file's header
  }
  EXPECT_EQ(Fetch(server->Url("/news")).headers["location"], "/news/");
}

TEST_F(PreviewSecurity, ForeignHostsOtherMethodsAndOversizedRequestsAreRefused) {
  const std::string big(40 * 1024, 'x');
  const struct Case {
    const char* name;
    Request request;
    long status;
  } cases[] = {
      {"own address", {}, 200},
      {"localhost", {"GET", {"Host: localhost:" + port}, false}, 200},
      {"a name pointed at this machine", {"GET", {"Host: attacker.example:" + port}, false}, 421},
      {"another port", {"GET", {"Host: 127.0.0.1:1"}, false}, 421},
      {"no port", {"GET", {"Host: 127.0.0.1"}, false}, 421},
      {"no Host at all", {"GET", {"Host:"}, true}, 421},
      {"POST", {"POST", {}, false}, 405},
      {"PUT", {"PUT", {}, false}, 405},
      {"DELETE", {"DELETE", {}, false}, 405},
      {"OPTIONS", {"OPTIONS", {}, false}, 405},
      {"a header past the limit", {"GET", {"X-Big: " + big}, false}, 431},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpReply reply = Fetch(server->Url("/index.htm"), c.request);
    EXPECT_EQ(reply.status, c.status);
    if (c.status != 200) {
      EXPECT_EQ(reply.body.find("Tessarin demo site"), std::string::npos);
    }
  }
  EXPECT_EQ(Fetch(server->Url("/index.htm"), {"POST", {}, false}).headers["allow"], "GET, HEAD");
  // HEAD: the same headers as GET, no body.
  const HttpReply get = Fetch(server->Url("/index.htm"));
  const HttpReply head = Fetch(server->Url("/index.htm"), {"HEAD", {}, false});
  EXPECT_EQ(head.status, 200);
  EXPECT_TRUE(head.body.empty());
  EXPECT_EQ(head.headers.at("content-length"), std::to_string(get.body.size()));
  EXPECT_EQ(get.headers.at("cache-control"), "no-store");
}

// The local addresses of the sockets listening on a port, from the kernel's tables.
std::vector<std::string> ListeningAddresses(const std::string& port) {
  char hexPort[8];
  std::snprintf(hexPort, sizeof hexPort, "%04X", static_cast<unsigned>(std::stoul(port)));
  std::vector<std::string> addresses;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      if (state == "0A" && local.substr(local.find(':') + 1) == hexPort)
        addresses.push_back(local.substr(0, local.find(':')));
    }
  }
  return addresses;
}

TEST_F(PreviewSecurity, ListensOnTheLoopbackAddressOnly) {
  const std::vector<std::string> addresses = ListeningAddresses(port);
  ASSERT_FALSE(addresses.empty());
  for (const std::string& address : addresses) {
    EXPECT_TRUE(address == "0100007F" || address == "00000000000000000000000001000000") << address;
  }
  if (addresses.size() > 1) {
    EXPECT_EQ(Fetch("http://[::1]:" + port + "/index.htm").status, 200);
  }
}

// A connection that sent part of a request and then nothing more.
int StalledConnection(const std::string& port, const std::string& sent) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(std::stoul(port)));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ADD_FAILURE() << "no connection";
  }
  if (!sent.empty()) {
    EXPECT_EQ(send(fd, sent.data(), sent.size(), 0), static_cast<ssize_t>(sent.size()));
  }
  return fd;
}

TEST_F(PreviewSecurity, StalledAndBrokenClientsDoNotHoldUpOthers) {
  std::vector<int> stalled;
  for (int i = 0; i < 8; ++i) stalled.push_back(StalledConnection(port, ""));
  for (int i = 0; i < 8; ++i)
    stalled.push_back(StalledConnection(port, "GET /index.htm HTTP/1.1\r\nHost: 127"));
  // A reload stream that is never read from.
  stalled.push_back(StalledConnection(
      port, "GET /.tessarin/events/index.htm?since=0 HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n"));
  // Garbage, then a connection closed in the middle of a request.
  close(StalledConnection(port, "\x01\x02 BROKEN \r\n\r\n"));
  close(StalledConnection(port, "GET /index.htm HTTP/1.1\r\nHo"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Fetch(server->Url("/index.htm")).status, 200);
  for (const int fd : stalled) close(fd);
}

}  // namespace
}  // namespace tessarin
