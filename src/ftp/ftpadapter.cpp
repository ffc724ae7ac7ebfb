#include "ftp/ftpadapter.h"

#include <cctype>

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

namespace {

bool IsFailureReply(const std::string& line) {
  return line.size() >= 4 && (line[0] == '4' || line[0] == '5') &&
         std::isdigit(static_cast<unsigned char>(line[1])) &&
         std::isdigit(static_cast<unsigned char>(line[2])) && (line[3] == ' ' || line[3] == '-');
}

// "local: NAME remote: NAME" announces a transfer; "local: NAME: REASON" is a failure.
bool IsClientComplaint(const std::string& line) {
  if (line.rfind("local: ", 0) == 0) return line.find(" remote: ") == std::string::npos;
  for (const char* start : {"Not connected", "Login failed", "ftp: "}) {
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> FailedClientLines(const std::string& output) {
  std::vector<std::string> failed;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsFailureReply(line) || IsClientComplaint(line)) failed.push_back(std::move(line));
    start = end + 1;
  }
  return failed;
}

}  // namespace tessarin
