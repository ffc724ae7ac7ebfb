#pragma once

#include <cstdio>
#include <string>

#include "platform/programstarter.h"

namespace tessarin::cli {

// Starts editors and previewers for the batch command and prints "PROGRAM<TAB>PATH" for
// each one started; a dry run only prints.
class PrintingStarter final : public ProgramStarter {
 public:
  PrintingStarter(std::FILE* out, bool dryRun) : out_(out), dryRun_(dryRun) {}

  bool Start(const std::string& program, const std::string& argument) override {
    if (!dryRun_ && !detached_.Start(program, argument)) return false;
    std::fprintf(out_, "%s\t%s\n", program.c_str(), argument.c_str());
    return true;
  }

 private:
  std::FILE* out_;
  bool dryRun_;
  DetachedStarter detached_;
};

}  // namespace tessarin::cli
