#include <cstdlib>

#include "cli/cli.h"
#include "platform/termination.h"
#include "store/secret/libsecretstore.h"
#include "store/startup.h"

int main(int argc, char** argv) {
  // An interrupted installation leaves neither its FTP script nor the FTP program behind.
  tessarin::InstallTerminationHandlers();
  tessarin::LibsecretPasswordStore passwords;
  tessarin::cli::Environment env{tessarin::ExecutableDir(), passwords, stdout, stderr,
                                 std::getenv("SOURCE_DATE_EPOCH")};
  env.endProcessWhenDone = true;
  return tessarin::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), env);
}
