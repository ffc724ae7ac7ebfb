/*
 * Writes the FTP program's lines to the two standard streams, with one mutex for both, so that
 * lines from different connections never mix.
 */
#include "ftp/ftpoutput.h"

#include <cstdio>

namespace tessarin {
namespace {

void Say(std::FILE* to, const std::string& text) {
  std::fprintf(to, "%s\n", text.c_str());
  std::fflush(to);
}

// The command as the failure line shows it; the password of a "user" line never appears.
std::string Shown(const FtpCommand& command) {
  std::string text = FtpVerbName(command.verb);
  // For "user" only the name is shown.
  const std::size_t words = command.verb == FtpVerb::User ? 1 : command.words.size();
  for (std::size_t i = 0; i < words && i < command.words.size(); ++i) {
    const std::string& word = command.words[i];
    // Quotes are added for reading only; quotes inside a word are not escaped.
    text += word.find(' ') == std::string::npos ? " " + word : " \"" + word + "\"";
  }
  return text;
}

}  // namespace

void FtpOutput::Result(const std::string& line) {
  const std::lock_guard<std::mutex> lock(mutex_);
  Say(stdout, line);
}

void FtpOutput::Problem(const std::string& line) {
  const std::lock_guard<std::mutex> lock(mutex_);
  Say(stderr, line);
}

void FtpOutput::Failed(const FtpCommand& command, const std::string& problem) {
  // Takes no lock here, because Problem locks the same mutex, which is not recursive.
  Problem("line " + std::to_string(command.line) + ": " + Shown(command) + ": " + problem);
}

}  // namespace tessarin
