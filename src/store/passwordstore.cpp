/*
 * Keeps passwords in a map keyed by machine and username, behind one flag that makes lookups find
 * nothing, storing fail and removing do nothing.
 */
#include "store/passwordstore.h"

namespace tessarin {

std::optional<std::string> MemoryPasswordStore::Lookup(const std::string& machine,
                                                       const std::string& username) {
  if (!reachable_) return std::nullopt;
  const auto it = passwords_.find({machine, username});
  if (it == passwords_.end()) return std::nullopt;
  return it->second;
}

bool MemoryPasswordStore::Store(const std::string& machine, const std::string& username,
                                const std::string& password) {
  if (!reachable_) return false;
  // A password already kept for the same pair is replaced.
  passwords_[{machine, username}] = password;
  return true;
}

void MemoryPasswordStore::Remove(const std::string& machine, const std::string& username) {
  if (reachable_) passwords_.erase({machine, username});
}

}  // namespace tessarin
