#pragma once

#include <string>
#include <vector>

namespace tessarin {

// One key that a known-hosts file gives for a host: its type ("ssh-ed25519", ...) and the
// key in base64, as the file holds it.
struct KnownHostKey {
  std::string type;
  std::string key;
  bool revoked = false;  // an "@revoked" line: this key is refused wherever it is offered
};

// The name a known-hosts file gives the host at this port: "host" for port 22,
// "[host]:port" for any other, as ssh writes it.
std::string KnownHostName(const std::string& host, int port);

// The keys of the files' lines that name `hostName`, in the order of the files and their
// lines, read as OpenSSH reads them: host patterns separated by commas, with "*" and "?"
// and negation by "!", or hashed ("|1|salt|hash"); "@revoked" marks a refused key; a line
// that cannot be read, a "@cert-authority" line and an unknown key type are passed over
// without hiding the lines after them. A file that cannot be read adds nothing.
std::vector<KnownHostKey> ReadKnownHosts(const std::vector<std::string>& files, const std::string& hostName);

// The key types to offer the server, one by one, in the order to try: those of the keys
// that are not revoked, ed25519 first, then ECDSA, then RSA.
std::vector<std::string> HostKeyTypesToOffer(const std::vector<KnownHostKey>& keys);

// A known-hosts text for the transfer library that names `hostName` with every key that is
// not revoked, those of type `first` leading (the library offers the type of the first
// line that names the host).
std::string KnownHostsText(const std::vector<KnownHostKey>& keys, const std::string& hostName,
                           const std::string& first);

// True when the raw key bytes are those of a revoked key.
bool IsRevoked(const std::vector<KnownHostKey>& keys, const std::string& rawKey);

}  // namespace tessarin
