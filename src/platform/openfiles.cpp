/*
 * Raises the process's soft limit on open descriptors when it is below the wanted count, then
 * reports the limit in force.
 */
#include "platform/openfiles.h"

#include <sys/resource.h>

#include <algorithm>

namespace tessarin {

std::size_t OpenFilesAllowed(std::size_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    rlimit raised = limit;
    // With a soft limit of 1024, a hard limit of 4096 and 8192 wanted, this asks for 4096.
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min<rlim_t>(wanted, limit.rlim_max);
    if (raised.rlim_cur > limit.rlim_cur && setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return limit.rlim_cur == RLIM_INFINITY ? wanted : static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace tessarin
