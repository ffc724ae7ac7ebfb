#pragma once

#include <memory>

#include "store/passwordstore.h"

namespace tessarin {

// The desktop's Secret Service, reached through libsecret. Each password is kept under
// the attributes program ("Tessarin"), machine and username. Without a reachable service
// (a headless machine) lookups find nothing and storing fails; nothing is kept elsewhere.
//
// libsecret and the libraries under it are loaded at the first call that can reach a
// session bus, not when the program starts: a batch command on a machine without one (a
// build server, a cron job) would otherwise spend more time loading them and starting their
// D-Bus thread than reading a site of thousands of objects.
class LibsecretPasswordStore final : public PasswordStore {
 public:
  LibsecretPasswordStore();
  ~LibsecretPasswordStore() override;
  LibsecretPasswordStore(const LibsecretPasswordStore&) = delete;
  LibsecretPasswordStore& operator=(const LibsecretPasswordStore&) = delete;

  std::optional<std::string> Lookup(const std::string& machine, const std::string& username) override;
  bool Store(const std::string& machine, const std::string& username, const std::string& password) override;
  void Remove(const std::string& machine, const std::string& username) override;

 private:
  struct Api;
  // The loaded functions; null when no session bus is there or libsecret cannot be loaded.
  const Api* Reach();

  std::unique_ptr<Api> api_;
  bool tried_ = false;
};

}  // namespace tessarin
