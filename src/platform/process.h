#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tessarin {

// Starts `program` (a native path, not searched for along PATH) with the given arguments,
// each passed to it as one argument, never through a shell, and waits without a time
// limit until it ends. The child gets this process's environment and open files, and runs
// in workingDir when that is not empty, else in the current directory. When errorFile is
// not empty, the child's standard error goes into that file (created 0600, or emptied).
// A terminating signal that ends this program while it waits stops the child too
// (platform/termination.h).
// Returns the program's exit status (128 + the signal number when a signal ended it), or
// -1 when it could not be started.
int RunAndWait(const std::string& program, const std::vector<std::string>& args,
               const std::string& workingDir = "", const std::string& errorFile = "");

// What RunAndWaitUnless gives when it stopped the program.
inline constexpr int kRunStopped = -2;

// An open file of this process that the child gets as descriptor `as` (0, 1 and 2 being its
// standard input, output and error).
struct ChildFile {
  int fd;
  int as;
};

// RunAndWait that asks stopNow about every 50 ms while the program runs (letting a window
// handle its events there); once it answers true the program is asked to end (SIGTERM),
// killed if it has not ended within a few seconds, and kRunStopped is returned. A null
// stopNow waits like RunAndWait. The child also gets the `files` given.
int RunAndWaitUnless(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingDir, const std::string& errorFile,
                     const std::function<bool()>& stopNow, const std::vector<ChildFile>& files = {});

}  // namespace tessarin
