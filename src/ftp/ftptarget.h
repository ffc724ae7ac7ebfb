#pragma once

#include <string>
#include <vector>

namespace tessarin {

// The server a script's "open" line names, and how to reach it. The site's machine field
// chooses the protocol:
//   host, host PORT, ftp://host[:port]  FTP, with TLS when the server offers it
//   ftps://host[:port]                  FTP with TLS required (explicit) and the server's
//                                       certificate verified against the system's authorities
//   sftp://host[:port]                  SSH file transfer; the host key must be known
// The word "tls-insecure" after an ftps:// address still requires TLS but accepts any
// certificate: for test servers with a self-signed one only.
enum class FtpProtocol { Ftp, Ftps, Sftp };

struct FtpTarget {
  FtpProtocol protocol = FtpProtocol::Ftp;
  std::string host;
  int port = 0;  // 0: the protocol's own
  bool tlsInsecure = false;
  std::string error;  // empty when the words name a server
};

FtpTarget ParseFtpTarget(const std::vector<std::string>& openWords);

// The port the connection uses: the one given, else 21 or 22.
int EffectivePort(const FtpTarget& target);

}  // namespace tessarin
