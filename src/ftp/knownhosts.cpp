/*
 * Builds a list of one host's keys from known-hosts files and answers what a connection asks of
 * that list. ReadKnownHosts cuts the files into lines and words, drops what it cannot use and
 * keeps the keys whose host field matches, with revoked ones marked. Three functions then work on
 * the list alone: one picks the key types, one writes the usable keys back as text, and one looks
 * a raw key up among the revoked. Keys stay in base64, so they are compared as text.
 */
#include "ftp/knownhosts.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/filebytes.h"

namespace tessarin {
namespace {

// Best first. ReadKnownHosts also keeps only these types, so a type added here becomes both
// readable and offered.
constexpr std::array<const char*, 5> kTypesByPreference = {
    "ssh-ed25519", "ecdsa-sha2-nistp256", "ecdsa-sha2-nistp384", "ecdsa-sha2-nistp521", "ssh-rsa",
};

bool KnownType(const std::string& type) {
  return std::find(kTypesByPreference.begin(), kTypesByPreference.end(), type) != kTypesByPreference.end();
}

// Empty parts are kept, and HashedMatch counts on it: "|1|salt|hash" split at '|' gives four
// parts, the first one empty.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end = text.find(at); end != std::string::npos; end = text.find(at, start)) {
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The words of a line, split at blanks and tabs.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

bool Decode64(const std::string& text, std::string& bytes) {
  if (text.empty() || text.size() % 4 != 0) return false;
  // The block decoder writes three bytes for every four characters, padding included: "YWI=" makes
  // 3 bytes, and its one '=' leaves 2.
  bytes.assign(text.size() / 4 * 3, '\0');
  const int made =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (made < 0) return false;
  // The block decoder counts the padding as zero bytes.
  std::size_t padding = 0;
  for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) ++padding;
  bytes.resize(static_cast<std::size_t>(made) - padding);
  return true;
}

std::string Encode64(const std::string& bytes) {
  // Four characters for every three bytes begun, plus one for the zero byte the encoder adds,
  // which the resize cuts off: 32 bytes give 44 characters.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int made =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(std::max(made, 0)));
  return text;
}

// "|1|salt|hash": the HMAC-SHA1 of the host name keyed with the salt.
bool HashedMatch(const std::string& pattern, const std::string& hostName) {
  const std::vector<std::string> parts = Split(pattern, '|');
  std::string salt, hash;
  if (parts.size() != 4 || parts[1] != "1" || !Decode64(parts[2], salt) || !Decode64(parts[3], hash))
    return false;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (HMAC(EVP_sha1(), salt.data(), static_cast<int>(salt.size()),
           reinterpret_cast<const unsigned char*>(hostName.data()), hostName.size(), digest,
           &length) == nullptr)
    return false;
  return hash == std::string(reinterpret_cast<const char*>(digest), length);
}

// "*" any run of characters, "?" any one; letter case does not count, as in host names.
bool WildcardMatch(const char* pattern, const char* name) {
  for (;; ++pattern, ++name) {
    if (*pattern == '*') {
      // Tries the rest of the pattern at each position left, the end of the name included, so "*"
      // also matches nothing. For "*.org" and "a.org" it succeeds once rest stands at ".org". The
      // loop ends only by returning.
      for (const char* rest = name;; ++rest) {
        if (WildcardMatch(pattern + 1, rest)) return true;
        if (*rest == '\0') return false;
      }
    }
    if (*pattern == '\0') return *name == '\0';
    if (*name == '\0') return false;
    if (*pattern != '?' &&
        std::tolower(static_cast<unsigned char>(*pattern)) != std::tolower(static_cast<unsigned char>(*name)))
      return false;
  }
}

// Whether the host field of a line names the host: some pattern matches and no negated one.
bool HostsMatch(const std::string& field, const std::string& hostName) {
  if (field.rfind("|1|", 0) == 0) return HashedMatch(field, hostName);
  bool matched = false;
  for (const std::string& pattern : Split(field, ',')) {
    const bool negated = !pattern.empty() && pattern.front() == '!';
    const std::string plain = negated ? pattern.substr(1) : pattern;
    if (plain.empty() || !WildcardMatch(plain.c_str(), hostName.c_str())) continue;
    // A negated match decides at once, whatever matched before it: "*.org,!a.org" names b.org but
    // not a.org.
    if (negated) return false;
    matched = true;
  }
  return matched;
}

}  // namespace

// ReadKnownHosts matches against this whole text, so at port 2222 a line for plain "host" does not
// name "[host]:2222".
std::string KnownHostName(const std::string& host, int port) {
  return port == 22 ? host : "[" + host + "]:" + std::to_string(port);
}

std::vector<KnownHostKey> ReadKnownHosts(const std::vector<std::string>& files, const std::string& hostName) {
  std::vector<KnownHostKey> keys;
  for (const std::string& file : files) {
    std::string text;
    if (!ReadWholeFile(file, text)) continue;
    for (std::string line : Split(text, '\n')) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::vector<std::string> words = Words(line);
      if (words.empty() || words[0].front() == '#') continue;
      bool revoked = false;
      if (words[0].front() == '@') {
        if (words[0] != "@revoked") continue;
        revoked = true;
        // With the marker gone, host field, type and key stand at 0, 1 and 2 as on an unmarked
        // line. The words are counted after this, so a marked line needs four in all.
        words.erase(words.begin());
      }
      std::string raw;
      // Decoding only shows that the key is base64; the list keeps the text.
      if (words.size() < 3 || !KnownType(words[1]) || !Decode64(words[2], raw)) continue;
      if (HostsMatch(words[0], hostName)) keys.push_back({words[1], words[2], revoked});
    }
  }
  return keys;
}

std::vector<std::string> HostKeyTypesToOffer(const std::vector<KnownHostKey>& keys) {
  std::vector<std::string> types;
  // Going through the preferences, not the keys, sets the order and gives a type once however many
  // keys share it.
  for (const char* type : kTypesByPreference) {
    if (std::any_of(keys.begin(), keys.end(),
                    [&](const KnownHostKey& key) { return !key.revoked && key.type == type; }))
      types.emplace_back(type);
  }
  return types;
}

std::string KnownHostsText(const std::vector<KnownHostKey>& keys, const std::string& hostName,
                           const std::string& first) {
  // Both halves keep the order of the keys. The plain host name replaces the pattern or hash that
  // matched.
  std::string leading, rest;
  for (const KnownHostKey& key : keys) {
    if (key.revoked) continue;
    (key.type == first ? leading : rest) += hostName + " " + key.type + " " + key.key + "\n";
  }
  return leading + rest;
}

bool IsRevoked(const std::vector<KnownHostKey>& keys, const std::string& rawKey) {
  const std::string encoded = Encode64(rawKey);
  return std::any_of(keys.begin(), keys.end(),
                     [&](const KnownHostKey& key) { return key.revoked && key.key == encoded; });
}

}  // namespace tessarin
