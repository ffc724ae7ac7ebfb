#pragma once

#include <string>
#include <vector>

namespace tessarin {

// The line the FTP program writes on its error output, once, when it logged in with a
// password over a connection without TLS; the run still succeeds.
inline constexpr const char* kSentUnencrypted =
    "warning: the server offered no TLS: the password was sent unencrypted";

// What the FTP program makes of its command line "-n -i -v -s:FILE", the command line that
// installation gives every FTP program.
struct FtpAdapterCall {
  std::string script;    // the FILE of -s:FILE
  bool verbose = false;  // -v: print each transfer
  int connections = 4;   // -p:N: puts over up to N connections at once
  std::string error;     // empty when the command line is valid
};

// -n (no automatic login: the script logs in) and -i (no prompts) are what this program
// does anyway; -v asks for each transfer to be printed; -p:N (1 to 8) for puts over up to N
// connections at once; -s:FILE names the script, which is required. Anything else is an
// error.
FtpAdapterCall ParseFtpAdapterArgs(const std::vector<std::string>& args);

}  // namespace tessarin
