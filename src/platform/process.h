#pragma once

#include <string>
#include <vector>

namespace tessarin {

// Starts `program` (a native path, not searched for along PATH) with the given arguments,
// each passed to it as one argument, never through a shell, and waits without a time
// limit until it ends. The child gets this process's environment and open files, and runs
// in workingDir when that is not empty, else in the current directory.
// Returns the program's exit status (128 + the signal number when a signal ended it), or
// -1 when it could not be started.
int RunAndWait(const std::string& program, const std::vector<std::string>& args,
               const std::string& workingDir = "");

}  // namespace tessarin
