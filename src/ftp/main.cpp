// tessarin-ftp: the FTP program installation runs by default. "tessarin-ftp -n -i -v -s:FILE"
// reads the command script FILE strictly and carries its commands out on the server the
// script opens, by FTP, FTP over TLS or SFTP: consecutive puts over up to four connections
// at once (-p:N for up to N), every other command in script order once the puts before it
// have ended. Each failed command is printed on the error output, one line each, and the
// program then ends with status 1; a script it refuses ends it with status 2 before
// anything is sent. With -v each transfer is printed on the standard output. SIGTERM stops
// the run: no new command starts, those under way end and print their lines, and the
// program ends with status 1.
#include <curl/curl.h>
#include <poll.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ftp/ftpadapter.h"
#include "ftp/ftpcommands.h"
#include "ftp/ftpoutput.h"
#include "ftp/ftpretry.h"
#include "ftp/ftpsession.h"
#include "ftp/ftptarget.h"
#include "ftp/uploadpool.h"
#include "platform/filebytes.h"

namespace {

void Say(std::FILE* to, const std::string& text) { std::fprintf(to, "%s\n", text.c_str()); }

std::string HomeSshDir() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : "";
  }
  return std::string(home) + "/.ssh";
}

class Runner {
 public:
  Runner(tessarin::FtpSession& session, bool verbose, tessarin::ServerState& server,
         tessarin::FtpOutput& output)
      : session_(session), verbose_(verbose), server_(server), output_(output) {}

  // Carries one command out, other than a put; false when it failed.
  bool Run(const tessarin::FtpCommand& command) {
    const std::vector<std::string>& w = command.words;
    const std::string gone = server_.Gone();
    if (!gone.empty()) {
      output_.Failed(command, "not done: connection lost: " + gone);
      return false;
    }
    std::string problem;
    switch (command.verb) {
      case tessarin::FtpVerb::Mkdir:
        problem = tessarin::Retried(session_, server_, [&] { return session_.Mkdir(w[0]); });
        if (problem.empty() && verbose_) output_.Result("made " + w[0]);
        break;
      case tessarin::FtpVerb::Get:
        problem = session_.Get(w[0], w[1], ascii_);
        if (problem.empty() && verbose_) output_.Result("got " + w[0] + " into " + w[1]);
        break;
      case tessarin::FtpVerb::Mget:
        problem = GetAll(w[0], w[1]);
        break;
      case tessarin::FtpVerb::Delete:
        problem = session_.Delete(w[0]);
        if (problem.empty() && verbose_) output_.Result("deleted " + w[0]);
        break;
      case tessarin::FtpVerb::Rmdir:
        problem = session_.RemoveEmptyDir(w[0]);
        break;
      case tessarin::FtpVerb::List: {
        // One "file SIZE NAME" line per file, whatever -v says: the listing is the result.
        std::vector<tessarin::ListingEntry> files;
        problem = session_.ListTree(w[0], files);
        if (problem.empty()) {
          for (const tessarin::ListingEntry& file : files)
            output_.Result("file " + std::to_string(file.size) + " " + file.name);
        }
        break;
      }
      default:
        return true;
    }
    if (problem.empty()) return true;
    output_.Failed(command, problem);
    return false;
  }

  void SetAscii(bool ascii) { ascii_ = ascii; }
  bool Ascii() const { return ascii_; }

 private:
  // "mget DIR/* LOCALDIR": every file of the remote folder.
  std::string GetAll(const std::string& pattern, const std::string& localDir) {
    if (pattern.size() < 2 || pattern.compare(pattern.size() - 2, 2, "/*") != 0)
      return "only DIR/* is supported for mget";
    std::vector<std::string> fetched;
    const std::string problem =
        session_.GetAll(pattern.substr(0, pattern.size() - 2), localDir, ascii_, fetched);
    if (verbose_) {
      for (const std::string& local : fetched) output_.Result("got " + local);
    }
    return problem;
  }

  tessarin::FtpSession& session_;
  bool verbose_;
  tessarin::ServerState& server_;
  tessarin::FtpOutput& output_;
  bool ascii_ = false;
};

// Waits for SIGTERM, which every thread keeps blocked, and stops the puts; ends with the
// run.
class StopOnTerm {
 public:
  explicit StopOnTerm(tessarin::UploadPool& pool)
      : term_(signalfd(-1, TermOnly().get(), SFD_CLOEXEC)),
        done_(eventfd(0, EFD_CLOEXEC)),
        thread_([this, &pool] { Watch(pool); }) {}
  ~StopOnTerm() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t woken = write(done_, &one, sizeof one);
    thread_.join();
    close(term_);
    close(done_);
  }
  StopOnTerm(const StopOnTerm&) = delete;
  StopOnTerm& operator=(const StopOnTerm&) = delete;

  // Blocks SIGTERM in this thread and every thread started after it.
  static bool BlockTerm() { return pthread_sigmask(SIG_BLOCK, TermOnly().get(), nullptr) == 0; }

 private:
  struct SignalSet {
    sigset_t set;
    const sigset_t* get() const { return &set; }
  };
  static SignalSet TermOnly() {
    SignalSet term{};
    sigemptyset(&term.set);
    sigaddset(&term.set, SIGTERM);
    return term;
  }

  void Watch(tessarin::UploadPool& pool) const {
    // Without them SIGTERM stays blocked, and only SIGKILL ends the run.
    if (term_ < 0 || done_ < 0) return;
    pollfd fds[] = {{term_, POLLIN, 0}, {done_, POLLIN, 0}};
    while (poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
    if ((fds[0].revents & POLLIN) != 0 && (fds[1].revents & POLLIN) == 0) pool.Stop();
  }

  int term_;
  int done_;
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  // The installation that started this program waits for its results; should it die, this
  // program stops too rather than upload on with nobody to record what arrived. A parent
  // that died while the signal was being asked for has already handed this program on. The
  // signal is one that no inherited mask can block.
  const pid_t parent = getppid();
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
    Say(stderr, "tessarin-ftp: the program that started it has ended");
    return 1;
  }
  if (!StopOnTerm::BlockTerm()) {
    Say(stderr, "tessarin-ftp: cannot wait for the signal to stop");
    return 1;
  }
  const tessarin::FtpAdapterCall call =
      tessarin::ParseFtpAdapterArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (!call.error.empty()) {
    std::fprintf(stderr, "tessarin-ftp: %s\nusage: tessarin-ftp [-n] [-i] [-v] [-p:N] -s:FILE\n",
                 call.error.c_str());
    return 2;
  }
  std::string script;
  if (!tessarin::ReadWholeFile(call.script, script)) {
    Say(stderr, "tessarin-ftp: cannot read " + call.script);
    return 1;
  }
  tessarin::FtpScriptParse parse = tessarin::ParseFtpScript(script);
  std::fill(script.begin(), script.end(), '\0');
  if (!parse.errors.empty()) {
    for (const std::string& error : parse.errors) Say(stderr, "tessarin-ftp: " + call.script + ": " + error);
    return 2;
  }
  const tessarin::FtpCommand& open = parse.commands[0];
  tessarin::FtpCommand& user = parse.commands[1];
  const tessarin::FtpTarget target = tessarin::ParseFtpTarget(open.words);
  if (!target.error.empty()) {
    Say(stderr, "tessarin-ftp: " + call.script + ": line " + std::to_string(open.line) + ": " + target.error);
    return 2;
  }

  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    Say(stderr, "tessarin-ftp: cannot start libcurl");
    return 1;
  }
  bool failed = false;
  {
    tessarin::FtpLogin login{user.words[0], user.words.size() > 1 ? user.words[1] : "", HomeSshDir()};
    const bool hasPassword = !login.password.empty();
    tessarin::FtpSession session(target, login);
    // From here on the session holds the only copy of the password.
    std::fill(login.password.begin(), login.password.end(), '\0');
    if (user.words.size() > 1) std::fill(user.words[1].begin(), user.words[1].end(), '\0');
    tessarin::FtpOutput output;
    const std::string refused = session.Connect();
    if (!refused.empty()) {
      output.Failed(user, refused);
      failed = true;
    } else {
      if (call.verbose) output.Result("connected to " + target.host);
      if (hasPassword && session.LoggedInWithoutTls()) output.Problem(tessarin::kSentUnencrypted);
      tessarin::ServerState server;
      tessarin::UploadPool pool(session, call.connections, call.verbose, server, output);
      const StopOnTerm stopOnTerm(pool);
      Runner runner(session, call.verbose, server, output);
      for (std::size_t i = 2; i < parse.commands.size() && !pool.Stopped(); ++i) {
        const tessarin::FtpCommand& command = parse.commands[i];
        switch (command.verb) {
          case tessarin::FtpVerb::Put:
            pool.Add(command, runner.Ascii());
            continue;
          case tessarin::FtpVerb::Binary:
          case tessarin::FtpVerb::Ascii:
            runner.SetAscii(command.verb == tessarin::FtpVerb::Ascii);
            continue;
          case tessarin::FtpVerb::Quit:
            continue;
          default:
            // A folder is made, a file deleted, only after the puts before it.
            pool.Finish();
            if (!pool.Stopped() && !runner.Run(command)) failed = true;
        }
      }
      pool.Finish();
      if (pool.Failed() || pool.Stopped()) failed = true;
    }
  }
  curl_global_cleanup();
  return failed ? 1 : 0;
}
