#pragma once

#include <mutex>
#include <string>

#include "ftp/ftpcommands.h"

namespace tessarin {

// The one place the FTP program's lines go out, whichever connection they come from:
// results on the standard output, failures on the error output, one whole line at a time
// and each flushed at once, so that whoever reads them while the program runs knows what
// arrived even when the run is stopped.
class FtpOutput {
 public:
  void Result(const std::string& line);
  void Problem(const std::string& line);
  // "line N: COMMAND: PROBLEM"; the password of a "user" line never appears.
  void Failed(const FtpCommand& command, const std::string& problem);

 private:
  std::mutex mutex_;
};

}  // namespace tessarin
