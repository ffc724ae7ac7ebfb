// Live reload: which browsers are told to reload after which change, the whole road from a
// changed file to the event and the new bytes, and the batch command's serve.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <set>

#include "generate/commands.h"
#include "loadeddemo.h"
#include "model/webobj.h"
#include "preview/sitepreview.h"
#include "support/clirun.h"
#include "support/previewclient.h"

namespace tessarin {
namespace {

namespace fs = std::filesystem;
using testing_support::AwaitReload;
using testing_support::Fetch;
using testing_support::HttpReply;
using testing_support::LoadedDemo;
using testing_support::MadeAt;
using testing_support::ServedSite;
using testing_support::TempDir;
using testing_support::WithoutScript;

// Replaces a file as an editor saving it does: a new file renamed over the old one.
void Save(const std::string& path, const std::string& text) {
  testing_support::WriteFile(path + ".new~", text);
  fs::rename(path + ".new~", path);
}

// The demo with about.tpl expanding a second include, which expands a third.
void AddNestedIncludes(LoadedDemo& loaded) {
  const std::string src = loaded.demo.srcDir;
  for (const auto& [ref, file, text] : {std::tuple{"$FOOT", "foot.inc", "<p>foot $NESTED</p>"},
                                        std::tuple{"$NESTED", "nested.inc", "nested"}}) {
    WebObj& obj = loaded.state.SiteObjects.AppendFresh();
    obj.RefName = ref;
    obj.Filename = file;
    obj.ObjType = "Include";
    loaded.dir.Write(std::string("src/") + file, text);
  }
  std::string about = TempDir::Read(src + "/about.tpl");
  about.insert(about.find("</body>"), "$FOOT\r\n");
  loaded.dir.Write("src/about.tpl", about);
}

TEST(LiveReload, OnlyPagesMadeFromAChangedFileAreReloaded) {
  LoadedDemo loaded;
  AddNestedIncludes(loaded);
  const std::string src = loaded.demo.srcDir;
  const std::vector<ReloadListener> shown{
      {1, "/index.htm", 0}, {2, "/about.htm", 0}, {3, "/news/2026.htm", 0}, {4, "/news/archive.htm", 0},
      {5, "/", 0},          {6, "/news/", 0},     {7, "/logo.gif", 0},      {8, "/no/such.htm", 0}};
  const struct Case {
    const char* changed;
    std::set<std::uint64_t> reloaded;
  } cases[] = {
      {"about.tpl", {2}},
      {"index.tpl", {1, 5}},  // "/" shows index.htm
      {"header.inc", {1, 2, 3, 4, 5}},
      {"foot.inc", {2}},
      {"nested.inc", {2}},  // expanded by foot.inc only
      {"news/2026.tpl", {3}},
      {"logo.gif", {7}},  // a picture reloads no page
      {"stray.txt", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changed);
    SitePreview preview(loaded.state, loaded.demo.siteFile);
    preview.FilesChanged({src + "/" + c.changed});
    const std::vector<std::uint64_t> due = preview.ToReload(shown);
    EXPECT_EQ(std::set<std::uint64_t>(due.begin(), due.end()), c.reloaded);
    // A page made after the change is not reloaded for it.
    std::vector<ReloadListener> later = shown;
    for (ReloadListener& listener : later) listener.since = 1;
    EXPECT_TRUE(preview.ToReload(later).empty());
  }
  SitePreview preview(loaded.state, loaded.demo.siteFile);
  preview.EverythingChanged();
  EXPECT_EQ(preview.ToReload(shown).size(), shown.size());
}

// Fetches a page, changes a file, and expects the reload event and then the new bytes.
HttpReply ChangeAndReload(const ServedSite& server, const std::string& page,
                          const std::function<void()>& change) {
  const HttpReply before = Fetch(server.Url(page));
  EXPECT_EQ(before.status, 200);
  const std::string stream =
      server.Url("/.tessarin/events" + page) + "?since=" + std::to_string(MadeAt(before.body));
  std::future<bool> reload = std::async(std::launch::async, [stream] { return AwaitReload(stream); });
  change();
  EXPECT_TRUE(reload.get());
  return Fetch(server.Url(page));
}

TEST(LiveReload, AChangedSourceOrIncludeSendsTheEventAndTheNextRequestGetsTheNewPage) {
  LoadedDemo loaded;
  const std::string src = loaded.demo.srcDir;
  ServedSite server(loaded.state, PreviewOptions{0, false, loaded.demo.siteFile, nullptr});

  const HttpReply edited = ChangeAndReload(server, "/about.htm", [&] {
    Save(src + "/about.tpl", "<html><body>\r\nEdited, back to $HOME\r\n</body></html>\r\n");
  });
  EXPECT_EQ(WithoutScript(edited.body),
            "<html><body>\r\nEdited, back to <a class='page' href='index.htm'>Home</a>"
            "<img src='http://demo.example/updated.gif' alt='updated' class='marker'>\r\n</body></html>\r\n");

  // The shared header: the token engine takes the new include text.
  const HttpReply header = ChangeAndReload(server, "/news/2026.htm", [&] {
    testing_support::WriteFile(src + "/header.inc", "<div>New header $HOME</div>");
  });
  EXPECT_NE(
      header.body.find("<div>New header <a class='page' href='http://demo.example/index.htm'>Home</a>"
                       "<img src='http://demo.example/updated.gif' alt='updated' class='marker'></div>"),
      std::string::npos);

  // A new folder made after the server started is watched too.
  const HttpReply nested = ChangeAndReload(server, "/index.htm", [&] {
    fs::create_directories(src + "/more/deeper");
    testing_support::WriteFile(src + "/more/deeper/x.txt", "x");
    testing_support::WriteFile(src + "/index.tpl", "home $HEADER");
  });
  EXPECT_EQ(WithoutScript(nested.body),
            "home <div>New header <a class='page' href='index.htm'>Home</a>"
            "<img src='http://demo.example/updated.gif' alt='updated' class='marker'></div>\r\n\r\n");
}

// The batch command run as a program: its output line, the site read again when its file
// changes (or kept, with the reader's message, when the new file cannot be read), nothing
// written, and exit status 0 after SIGTERM.
class ServeProgram {
 public:
  explicit ServeProgram(const std::vector<std::string>& args) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    errPath_ = fs::temp_directory_path() / ("tessarin-serve-" + std::to_string(getpid()) + ".err");
    const std::string cli = std::string(std::getenv("TESSARIN_BIN_DIR")) + "/tessarin-cli";
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      if (std::freopen(errPath_.c_str(), "w", stderr) == nullptr) _exit(127);
      std::vector<char*> argv{const_cast<char*>(cli.c_str())};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(cli.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    out_ = out[0];
  }
  ~ServeProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
    fs::remove(errPath_);
  }

  // The first line of output, read within a bound.
  std::string FirstLine() {
    std::string line;
    pollfd fd{out_, POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&fd, 1, 20000) == 1) {
      char c[256];
      const ssize_t got = read(out_, c, sizeof c);
      if (got <= 0) break;
      line.append(c, static_cast<std::size_t>(got));
    }
    return line;
  }

  // Sends SIGTERM and waits for the end; the exit status, -1 when a signal ended it.
  int Stop() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Errors() const { return TempDir::Read(errPath_); }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string errPath_;
};

std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), root).string()] = TempDir::Read(entry.path());
  }
  return files;
}

TEST(ServeCommand, ServesReadsTheChangedSiteFileAgainKeepsTheLastGoodOneAndWritesNothing) {
  TempDir dir;
  const testing_support::DemoCopy demo = testing_support::CopyDemo(dir);
  MemoryPasswordStore passwords;
  const std::vector<std::string> common{"--options", demo.appDir + "/tessarin.ini", "--now",
                                        "2026-12-13 12:00:00"};
  std::vector<std::string> generate = common;
  generate.insert(generate.end(), {"-q", "generate", demo.siteFile});
  ASSERT_EQ(testing_support::RunCliCaptured(generate, demo.appDir, passwords).status, 0);

  std::vector<std::string> serve = common;
  serve.insert(serve.end(), {"serve", demo.siteFile, "--port", "0"});
  ServeProgram program(serve);
  const std::string line = program.FirstLine();
  ASSERT_EQ(line.compare(0, 25, "Serving http://127.0.0.1:"), 0) << line << program.Errors();
  const std::string tail = "/ (Ctrl-C stops)\n";
  ASSERT_GT(line.size(), tail.size());
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
  const std::string address = line.substr(8, line.find(' ', 8) - 8);
  const auto url = [&address](const std::string& path) { return address + path.substr(1); };

  const HttpReply first = Fetch(url("/index.htm"));
  EXPECT_EQ(WithoutScript(first.body), TempDir::Read(demo.srcDir + "/index.htm"));

  // The site file saved with a new reference text for About: the pages show it.
  const std::string site = TempDir::Read(demo.siteFile);
  std::string changed = site;
  for (std::size_t at = 0; (at = changed.find(">About</a>", at)) != std::string::npos; at += 13)
    changed.replace(at, 10, ">About us</a>");
  const auto waitFor = [&](const std::string& page, const std::function<void()>& change) {
    const HttpReply before = Fetch(url(page));
    const std::string stream =
        url("/.tessarin/events" + page) + "?since=" + std::to_string(MadeAt(before.body));
    std::future<bool> reload = std::async(std::launch::async, [stream] { return AwaitReload(stream); });
    change();
    EXPECT_TRUE(reload.get());
    return Fetch(url(page));
  };
  const HttpReply renamed = waitFor("/index.htm", [&] { Save(demo.siteFile, changed); });
  EXPECT_NE(renamed.body.find(">About us</a>"), std::string::npos);
  EXPECT_EQ(renamed.body.find("position:fixed"), std::string::npos);

  // A site file that cannot be read: the last good site stays, with the reader's message.
  const HttpReply broken = waitFor("/index.htm", [&] { Save(demo.siteFile, "not a site file\r\n"); });
  EXPECT_NE(broken.body.find(">About us</a>"), std::string::npos);
  EXPECT_NE(broken.body.find("position:fixed"), std::string::npos);

  const auto before = Tree(dir.Path());
  for (const char* page : {"/", "/about.htm", "/news/2026.htm", "/news/archive.htm", "/logo.gif"})
    EXPECT_EQ(Fetch(url(page)).status, 200) << page;
  EXPECT_EQ(program.Stop(), 0);
  EXPECT_EQ(Tree(dir.Path()), before);
  EXPECT_NE(program.Errors().find("tessarin: "), std::string::npos);
}

TEST(ServeCommand, APortThatIsNoPortNumberIsAUsageError) {
  TempDir dir;
  const testing_support::DemoCopy demo = testing_support::CopyDemo(dir);
  MemoryPasswordStore passwords;
  for (const char* port : {"abc", "-1", "65536", "80x", ""}) {
    SCOPED_TRACE(port);
    const testing_support::CliResult r = testing_support::RunCliCaptured(
        {"--options", demo.appDir + "/tessarin.ini", "serve", demo.siteFile, "--port", port}, demo.appDir,
        passwords);
    EXPECT_EQ(r.status, cli::kExitUsage);
    EXPECT_EQ(r.err,
              "tessarin: --port wants a port number from 0 to 65535, not \"" + std::string(port) + "\"\n");
  }
  const testing_support::CliResult missing =
      testing_support::RunCliCaptured({"serve", demo.siteFile, "--port"}, demo.appDir, passwords);
  EXPECT_EQ(missing.status, cli::kExitUsage);
  EXPECT_NE(missing.err.find("--port needs a value"), std::string::npos);
}

}  // namespace
}  // namespace tessarin
