// tessarin-ftp: the FTP program installation runs by default. "tessarin-ftp -n -i -v -s:FILE"
// reads the command script FILE strictly and carries its commands out over one connection
// to the server the script opens, by FTP, FTP over TLS or SFTP. Each failed command is
// printed on the error output, one line each, and the program then ends with status 1;
// a script it refuses ends it with status 2 before anything is sent. With -v each
// transfer is printed on the standard output.
#include <curl/curl.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ftp/ftpadapter.h"
#include "ftp/ftpcommands.h"
#include "ftp/ftpsession.h"
#include "ftp/ftptarget.h"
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

// The command as the failure line shows it; the password of a "user" line never appears.
std::string Shown(const tessarin::FtpCommand& command) {
  std::string text = tessarin::FtpVerbName(command.verb);
  const std::size_t words = command.verb == tessarin::FtpVerb::User ? 1 : command.words.size();
  for (std::size_t i = 0; i < words && i < command.words.size(); ++i) {
    const std::string& word = command.words[i];
    text += word.find(' ') == std::string::npos ? " " + word : " \"" + word + "\"";
  }
  return text;
}

class Runner {
 public:
  Runner(tessarin::FtpSession& session, bool verbose) : session_(session), verbose_(verbose) {}

  // Carries one command out; false when it failed.
  bool Run(const tessarin::FtpCommand& command) {
    const std::vector<std::string>& w = command.words;
    std::string problem;
    switch (command.verb) {
      case tessarin::FtpVerb::Binary:
      case tessarin::FtpVerb::Ascii:
        ascii_ = command.verb == tessarin::FtpVerb::Ascii;
        return true;
      case tessarin::FtpVerb::Mkdir:
        problem = session_.Mkdir(w[0]);
        if (problem.empty() && verbose_) Say(stdout, "made " + w[0]);
        break;
      case tessarin::FtpVerb::Put:
        problem = session_.Put(w[0], w[1], ascii_);
        if (problem.empty() && verbose_)
          Say(stdout,
              "sent " + w[0] + " to " + w[1] + " (" + std::to_string(session_.LastBytes()) + " bytes)");
        break;
      case tessarin::FtpVerb::Get:
        problem = session_.Get(w[0], w[1], ascii_);
        if (problem.empty() && verbose_) Say(stdout, "got " + w[0] + " into " + w[1]);
        break;
      case tessarin::FtpVerb::Mget:
        problem = GetAll(w[0], w[1]);
        break;
      case tessarin::FtpVerb::Delete:
        problem = session_.Delete(w[0]);
        if (problem.empty() && verbose_) Say(stdout, "deleted " + w[0]);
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
            Say(stdout, "file " + std::to_string(file.size) + " " + file.name);
        }
        break;
      }
      default:
        return true;
    }
    if (problem.empty()) return true;
    Say(stderr, "line " + std::to_string(command.line) + ": " + Shown(command) + ": " + problem);
    return false;
  }

 private:
  // "mget DIR/* LOCALDIR": every file of the remote folder.
  std::string GetAll(const std::string& pattern, const std::string& localDir) {
    if (pattern.size() < 2 || pattern.compare(pattern.size() - 2, 2, "/*") != 0)
      return "only DIR/* is supported for mget";
    std::vector<std::string> fetched;
    const std::string problem =
        session_.GetAll(pattern.substr(0, pattern.size() - 2), localDir, ascii_, fetched);
    if (verbose_) {
      for (const std::string& local : fetched) Say(stdout, "got " + local);
    }
    return problem;
  }

  tessarin::FtpSession& session_;
  bool verbose_;
  bool ascii_ = false;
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
  const tessarin::FtpAdapterCall call =
      tessarin::ParseFtpAdapterArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (!call.error.empty()) {
    std::fprintf(stderr, "tessarin-ftp: %s\nusage: tessarin-ftp [-n] [-i] [-v] -s:FILE\n",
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
    const std::string refused = session.Connect();
    if (!refused.empty()) {
      Say(stderr, "line " + std::to_string(user.line) + ": " + Shown(user) + ": " + refused);
      failed = true;
    } else {
      if (call.verbose) Say(stdout, "connected to " + target.host);
      if (hasPassword && session.LoggedInWithoutTls()) Say(stderr, tessarin::kSentUnencrypted);
      Runner runner(session, call.verbose);
      for (std::size_t i = 2; i < parse.commands.size(); ++i) {
        if (!runner.Run(parse.commands[i])) failed = true;
      }
    }
  }
  curl_global_cleanup();
  return failed ? 1 : 0;
}
