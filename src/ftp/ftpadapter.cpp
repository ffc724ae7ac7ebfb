/*
 * Reads the arguments in one pass and returns at the first bad one, so the other fields count only
 * while error is empty.
 */
#include "ftp/ftpadapter.h"

namespace tessarin {

FtpAdapterCall ParseFtpAdapterArgs(const std::vector<std::string>& args) {
  FtpAdapterCall call;
  for (const std::string& arg : args) {
    if (arg == "-n" || arg == "-i") continue;
    if (arg == "-v") {
      call.verbose = true;
    } else if (arg.rfind("-p:", 0) == 0) {
      const std::string count = arg.substr(3);
      // Exactly one digit passes: "-p:3" gives 3, while "-p:03" and "-p:" are errors.
      if (count.size() != 1 || count[0] < '1' || count[0] > '8') {
        call.error = "-p takes a number of connections from 1 to 8: " + arg;
        return call;
      }
      call.connections = count[0] - '0';
    } else if (arg.rfind("-s:", 0) == 0 && arg.size() > 3 && call.script.empty()) {
      // A second -s: or one without a name ends in the error below.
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
