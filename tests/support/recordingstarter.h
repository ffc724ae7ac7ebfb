#pragma once

#include <string>
#include <vector>

#include "platform/programstarter.h"

namespace tessarin::testing_support {

// Records each start instead of launching; `fail` makes every start fail.
class RecordingStarter final : public ProgramStarter {
 public:
  struct Launch {
    std::string program;
    std::string argument;
    bool operator==(const Launch&) const = default;
  };

  bool Start(const std::string& program, const std::string& argument) override {
    starts.push_back({program, argument});
    return !fail;
  }

  std::vector<Launch> starts;
  bool fail = false;
};

}  // namespace tessarin::testing_support
