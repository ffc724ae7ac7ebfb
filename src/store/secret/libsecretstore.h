#pragma once

#include "store/passwordstore.h"

namespace tessarin {

// The desktop's Secret Service, reached through libsecret. Each password is kept under
// the attributes program ("Tessarin"), machine and username. Without a reachable service
// (a headless machine) lookups find nothing and storing fails; nothing is kept elsewhere.
//
// The service is first reached by the first call that needs a password, and only where a
// session bus can be there: a batch command on a machine without one (a build server, a cron
// job) never waits for a bus or starts the library's D-Bus thread.
class LibsecretPasswordStore final : public PasswordStore {
 public:
  std::optional<std::string> Lookup(const std::string& machine, const std::string& username) override;
  bool Store(const std::string& machine, const std::string& username, const std::string& password) override;
  void Remove(const std::string& machine, const std::string& username) override;
};

}  // namespace tessarin
