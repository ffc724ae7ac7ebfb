/*
 * Turns the words after a script's "open" into an FtpTarget. A scheme prefix picks the protocol, a
 * port is cut off the end of the address, and what remains must pass as a host name; a second word
 * is then read as a port or as the TLS exception. A failure is reported in the error text, so
 * callers test that before using the other fields.
 */
#include "ftp/ftptarget.h"

#include <cctype>

namespace tessarin {
namespace {

constexpr const char* kInsecureWord = "tls-insecure";

bool ReadPort(const std::string& text, int& port) {
  // Five digits at most keep std::stoi from overflowing. "99999" still gets converted and stored
  // before the range check refuses it, so port means nothing after false.
  if (text.empty() || text.size() > 5) return false;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  port = std::stoi(text);
  return port >= 1 && port <= 65535;
}

// A host name, an IPv4 address, or an IPv6 address in brackets: letters, digits and the
// few marks these use, so that nothing else can reach a URL.
bool IsHostName(const std::string& host) {
  if (host.empty()) return false;
  for (const char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_' && c != ':' &&
        c != '[' && c != ']')
      return false;
  }
  return true;
}

}  // namespace

FtpTarget ParseFtpTarget(const std::vector<std::string>& openWords) {
  FtpTarget target;
  if (openWords.empty()) {
    target.error = "no machine to open";
    return target;
  }
  std::string address = openWords[0];
  for (const auto& [scheme, protocol] :
       {std::pair{"ftp://", FtpProtocol::Ftp}, std::pair{"ftps://", FtpProtocol::Ftps},
        std::pair{"sftp://", FtpProtocol::Sftp}}) {
    if (address.rfind(scheme, 0) == 0) {
      target.protocol = protocol;
      address.erase(0, std::string(scheme).size());
      if (!address.empty() && address.back() == '/') address.pop_back();
      break;
    }
  }
  if (address.empty() || address.find('/') != std::string::npos) {
    target.error = "not a host name: " + openWords[0];
    return target;
  }
  // host:port, but an IPv6 address in brackets keeps its own colons.
  const std::size_t close = address.rfind(']');
  const std::size_t colon = address.rfind(':');
  // The last colon starts a port only after a closing bracket or when it is the sole colon:
  // "[::1]:2121" gives port 2121, while "::1" stays whole as the host.
  if (colon != std::string::npos && (close == std::string::npos || colon > close) &&
      (address.front() == '[' || address.find(':') == colon)) {
    if (!ReadPort(address.substr(colon + 1), target.port)) {
      target.error = "not a port number in " + openWords[0];
      return target;
    }
    address.erase(colon);
  }
  // Checked after the port is cut off, so ":21" leaves an empty host and is refused.
  if (!IsHostName(address)) {
    target.error = "not a host name: " + openWords[0];
    return target;
  }
  target.host = address;
  if (openWords.size() > 1) {
    const std::string& extra = openWords[1];
    if (extra == kInsecureWord && target.protocol == FtpProtocol::Ftps) {
      target.tlsInsecure = true;
    } else if (extra == kInsecureWord) {
      // A port may be given only once: "host:21 2121" fails here because port is already set. Zero
      // can mean "none given" since ReadPort never accepts it.
      target.error = std::string(kInsecureWord) + " goes only with an ftps:// address";
    } else if (target.port != 0 || !ReadPort(extra, target.port)) {
      target.error = "not a port number: " + extra;
    }
  }
  return target;
}

int EffectivePort(const FtpTarget& target) {
  if (target.port != 0) return target.port;
  return target.protocol == FtpProtocol::Sftp ? 22 : 21;
}

}  // namespace tessarin
