#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace tessarin {

// Where the FTP password of a site is kept instead of the site file: a protected per-user
// store, keyed by the site's Machine and Username.
class PasswordStore {
 public:
  virtual ~PasswordStore() = default;

  // The stored password; nullopt when there is none or the store cannot be reached.
  virtual std::optional<std::string> Lookup(const std::string& machine, const std::string& username) = 0;
  // False when the store cannot be reached or refuses the password.
  virtual bool Store(const std::string& machine, const std::string& username,
                     const std::string& password) = 0;
  // Forgets the password; nothing happens when there is none or the store cannot be reached.
  virtual void Remove(const std::string& machine, const std::string& username) = 0;
};

// A store held in memory, for tests and for runs that must not touch the desktop's store.
// An unreachable one behaves as a headless machine without a password service.
class MemoryPasswordStore final : public PasswordStore {
 public:
  explicit MemoryPasswordStore(bool reachable = true) : reachable_(reachable) {}

  std::optional<std::string> Lookup(const std::string& machine, const std::string& username) override;
  bool Store(const std::string& machine, const std::string& username, const std::string& password) override;
  void Remove(const std::string& machine, const std::string& username) override;

  std::size_t Size() const { return passwords_.size(); }

 private:
  bool reachable_;
  std::map<std::pair<std::string, std::string>, std::string> passwords_;
};

}  // namespace tessarin
