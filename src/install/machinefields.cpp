/*
 * Turns a site's Machine text into separate fields and back again. Split recognises the accepted
 * forms, and SplitMachine falls back to the whole text as host when Split refuses it.
 * ComposeMachine writes the pieces in the order Split takes them apart, so a change to an accepted
 * form needs both.
 */
#include "install/machinefields.h"

#include <array>
#include <utility>

namespace tessarin {
namespace {

constexpr const char* kInsecureWord = "tls-insecure";

bool IsPort(const std::string& text) {
  return !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos;
}

constexpr std::array kSchemes{std::pair{"ftp://", PublishMethod::Ftp},
                              std::pair{"ftps://", PublishMethod::Ftps},
                              std::pair{"sftp://", PublishMethod::Sftp}};

const char* SchemeOf(PublishMethod method) {
  for (const auto& [scheme, m] : kSchemes) {
    if (m == method) return scheme;
  }
  return "";
}

// The fields of a machine in one of the accepted forms; false when it is in none.
bool Split(const std::string& machine, MachineFields& fields) {
  // The word is everything after the first blank, so "host 21 x" gives "21 x" and is refused below
  // as no port.
  const std::size_t blank = machine.find(' ');
  std::string address = machine.substr(0, blank);
  const std::string word = blank == std::string::npos ? std::string() : machine.substr(blank + 1);
  if (blank != std::string::npos && word.empty()) return false;
  for (const auto& [scheme, method] : kSchemes) {
    if (address.rfind(scheme, 0) == 0) {
      fields.method = method;
      fields.scheme = true;
      address.erase(0, std::string(scheme).size());
      break;
    }
  }
  if (fields.scheme && !address.empty() && address.back() == '/') {
    fields.trailingSlash = true;
    address.pop_back();
  }
  if (address.empty() || address.find('/') != std::string::npos) return false;
  // host:port, but an IPv6 address in brackets keeps its own colons.
  const std::size_t close = address.rfind(']');
  const std::size_t colon = address.rfind(':');
  // The last colon starts a port when it follows the bracket, as in "[::1]:21", or is the sole
  // colon of an unbracketed address. "::1" has two, so it stays whole as the host.
  if (colon != std::string::npos && (close == std::string::npos || colon > close) &&
      (address.front() == '[' || address.find(':') == colon)) {
    fields.port = address.substr(colon + 1);
    if (!IsPort(fields.port)) return false;
    address.erase(colon);
  }
  fields.host = address;
  if (word.empty()) return true;
  if (word == kInsecureWord) {
    fields.tlsInsecure = true;
    return fields.method == PublishMethod::Ftps;
  }
  if (!fields.port.empty() || !IsPort(word)) return false;
  fields.port = word;
  fields.portWord = true;
  return true;
}

}  // namespace

MachineFields SplitMachine(const std::string& machine) {
  MachineFields fields;
  if (machine.empty() || Split(machine, fields)) return fields;
  // Split may have filled some fields before it refused, so the fallback starts from fresh ones.
  MachineFields whole;
  whole.host = machine;
  return whole;
}

std::string ComposeMachine(const MachineFields& fields) {
  const bool withScheme = fields.method != PublishMethod::Ftp || fields.scheme;
  std::string machine = withScheme ? SchemeOf(fields.method) : "";
  machine += fields.host;
  const bool port = !fields.port.empty();
  if (port && !fields.portWord) machine += ":" + fields.port;
  if (fields.trailingSlash && withScheme) machine += "/";
  if (port && fields.portWord) machine += " " + fields.port;
  // The flag counts with Ftps alone; left set after a change of method, it writes nothing.
  if (fields.tlsInsecure && fields.method == PublishMethod::Ftps) machine += std::string(" ") + kInsecureWord;
  return machine;
}

}  // namespace tessarin
