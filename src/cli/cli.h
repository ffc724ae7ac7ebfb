#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "store/passwordstore.h"

namespace tessarin::cli {

// What the batch command gets from the outside world.
struct Environment {
  std::string appPath;  // the executables' directory
  PasswordStore& passwords;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  const char* sourceDateEpoch = nullptr;  // SOURCE_DATE_EPOCH, when set
  // How long a run waits for another run on the same site to end before it gives up.
  std::chrono::milliseconds siteLockWait{5000};
  // The process ends as soon as a command has run: the site in memory is left to the
  // system instead of being taken apart object by object (the program itself sets this;
  // tests that run many commands in one process do not).
  bool endProcessWhenDone = false;
  std::FILE* in = stdin;  // what --password-stdin reads
};

inline constexpr int kExitClean = 0;     // no message was shown
inline constexpr int kExitMessages = 1;  // at least one message (or problem) was shown
inline constexpr int kExitUsage = 2;     // a usage error, or a site file that could not be read at all

// Runs `tessarin-cli` with its arguments (without the program name); returns the exit status.
int RunCli(const std::vector<std::string>& args, const Environment& env);

// The same over another command table (tests run their own commands through it).
int RunCli(const std::vector<std::string>& args, const Environment& env, const CommandTable& commands);

}  // namespace tessarin::cli
