#include "ftp/ftpadapter.h"

namespace tessarin {

FtpAdapterCall ParseFtpAdapterArgs(const std::vector<std::string>& args) {
  FtpAdapterCall call;
  for (const std::string& arg : args) {
    if (arg == "-n" || arg == "-i" || arg == "-v") {
      call.clientArgs.push_back(arg);
    } else if (arg.rfind("-s:", 0) == 0 && arg.size() > 3 && call.script.empty()) {
      call.script = arg.substr(3);
    } else {
      call.error = "unexpected argument: " + arg;
      return call;
    }
  }
  if (call.script.empty()) {
    call.error = "no script given (-s:FILE)";
    return call;
  }
  call.clientArgs.push_back("-g");
  return call;
}

std::string ScriptForClient(const std::string& script) {
  std::string lines;
  lines.reserve(script.size());
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '\r' && i + 1 < script.size() && script[i + 1] == '\n') continue;
    lines += script[i];
  }
  return lines;
}

}  // namespace tessarin
