#pragma once

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

namespace tessarin {

class FtpSession;

// How often a command that failed for a passing reason is tried again, and how long the
// program waits before each new try: a busy server or a connection cut in passing often
// answers a moment later.
inline constexpr int kRetries = 3;
std::chrono::milliseconds RetryPause(int retry);

// Whether a failure may pass when the command is tried again: the connection was refused,
// reset, closed or timed out, or the server answered with a 4xx ("try later") reply. A 5xx
// reply, a missing file or a refused right is for good. `reply` is the server's last reply
// line (FTP), or empty.
bool IsTransientFailure(CURLcode code, const std::string& reply);

// What a run knows of its server, shared by its connections: once a connection cannot be
// made again after its retries the server is gone, and every command left fails at once
// rather than wait through retries of its own.
class ServerState {
 public:
  void SetGone(const std::string& reason);
  // Why the server is gone; empty while it is not.
  std::string Gone() const;

 private:
  mutable std::mutex mutex_;
  std::string gone_;
};

// Carries `attempt` out on `session`; after a transient failure it waits, makes the
// connection again where it broke, and tries again, up to kRetries times. Gives the last
// failure, or empty. When the connection cannot be made again, `server` learns that it is
// gone.
std::string Retried(FtpSession& session, ServerState& server, const std::function<std::string()>& attempt);

}  // namespace tessarin
