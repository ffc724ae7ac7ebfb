#pragma once

#include <string>

namespace tessarin {

// How a site is published by FTP: the protocols the FTP program speaks.
enum class PublishMethod { Ftp, Ftps, Sftp };

// A site's Machine text as fields a dialog can show. The text keeps its forms:
//   host, host PORT, host:PORT, ftp://host[:PORT][/]   FTP
//   ftps://host[:PORT] [tls-insecure]                  FTP with TLS required
//   sftp://host[:PORT]                                 SFTP
// The last three fields remember how plain FTP was written, so that a machine split and
// composed again is stored byte for byte as it was. A text in none of these forms is kept
// whole in host (plain FTP), and so also comes back unchanged.
struct MachineFields {
  PublishMethod method = PublishMethod::Ftp;
  std::string host;
  std::string port;          // empty: the method's own
  bool tlsInsecure = false;  // any certificate accepted; only with Ftps
  bool scheme = false;       // plain FTP written as ftp://host
  bool portWord = false;     // the port as a word of its own ("host 2121", "ftps://host 990")
  bool trailingSlash = false;
  bool operator==(const MachineFields&) const = default;
};

MachineFields SplitMachine(const std::string& machine);
std::string ComposeMachine(const MachineFields& fields);

}  // namespace tessarin
