// Feeds arbitrary bytes to the FTP program's script reader. A script it accepts begins with
// open and user and holds no word with a line break; written again with the installer's
// quoting, every command reads back the same.

#include <cstddef>
#include <cstdint>

#include "ftp/ftpcommands.h"
#include "ftp/ftptarget.h"
#include "fuzz/fuzzsupport.h"
#include "install/ftpwords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessarin;
  using namespace tessarin::fuzzing;
  const FtpScriptParse parse = ParseFtpScript(std::string(reinterpret_cast<const char*>(data), size));
  if (!parse.errors.empty()) return 0;
  Require(parse.commands.size() >= 2);
  Require(parse.commands[0].verb == FtpVerb::Open && parse.commands[1].verb == FtpVerb::User);
  ParseFtpTarget(parse.commands[0].words);

  std::string written;
  for (const FtpCommand& command : parse.commands) {
    std::string line = FtpVerbName(command.verb);
    for (const std::string& word : command.words) {
      Require(word.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
      line += " " + FtpWord(word);
    }
    written += line + "\r\n";
  }
  const FtpScriptParse again = ParseFtpScript(written);
  Require(again.errors.empty());
  Require(again.commands.size() == parse.commands.size());
  for (std::size_t i = 0; i < parse.commands.size(); ++i) {
    Require(again.commands[i].verb == parse.commands[i].verb);
    Require(again.commands[i].words == parse.commands[i].words);
  }
  return 0;
}
