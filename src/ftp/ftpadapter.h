#pragma once

#include <string>
#include <vector>

namespace tessarin {

// What the FTP adapter makes of its command line "-n -i -v -s:FILE": the script to read and
// the options for the system's command-line FTP client.
struct FtpAdapterCall {
  std::string script;                   // the FILE of -s:FILE
  std::vector<std::string> clientArgs;  // options for the client, in the order given
  std::string error;                    // empty when the command line is valid
};

// -n, -i and -v pass on to the client unchanged; -s:FILE names the script, which is
// required. Anything else is an error. The client always gets -g as well, so that no
// file name in a script is ever expanded as a wildcard pattern.
FtpAdapterCall ParseFtpAdapterArgs(const std::vector<std::string>& args);

// The script's lines as the client reads them: every CR LF line end becomes LF, since the
// client would otherwise take the CR as part of a command's last word.
std::string ScriptForClient(const std::string& script);

// The lines of the client's output that report a failed command: a server reply of class
// 4 or 5, or one of the client's own complaints (not connected, login failed, a local file
// it cannot use, a connection it cannot make).
std::vector<std::string> FailedClientLines(const std::string& output);

}  // namespace tessarin
