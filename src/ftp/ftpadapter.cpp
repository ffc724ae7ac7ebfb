/*
 * Reads the FTP program's arguments into an FtpAdapterCall and stops at the first one it cannot
 * place, which error then names.
 */
#include "ftp/ftpadapter.h"

namespace tessarin {

FtpAdapterCall ParseFtpAdapterArgs(const std::vector<std::string>& args) {
  FtpAdapterCall call;
  for (const std::string& arg : args) {
    if (arg == "-n" || arg == "-i") continue;
    if (arg == "-v") {
      call.verbose = true;
    } else if (arg.rfind("-s:", 0) == 0 && arg.size() > 3 && call.script.empty()) {
      // A bare "-s:" or a second script fails the test above and becomes an error.
      call.script = arg.substr(3);
    } else {
      call.error = "unexpected argument: " + arg;
      return call;
    }
  }
  if (call.script.empty()) call.error = "no script given (-s:FILE)";
  return call;
}

}  // namespace tessarin
