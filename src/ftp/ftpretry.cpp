#include "ftp/ftpretry.h"

#include <algorithm>
#include <cctype>
#include <thread>

#include "ftp/ftpsession.h"

namespace tessarin {

std::chrono::milliseconds RetryPause(int retry) {
  static constexpr std::chrono::milliseconds kPauses[] = {
      std::chrono::milliseconds(200), std::chrono::milliseconds(500), std::chrono::milliseconds(1000)};
  return kPauses[std::clamp(retry, 0, 2)];
}

bool IsTransientFailure(CURLcode code, const std::string& reply) {
  // A reply code decides where the server gave one: it says itself whether to try again.
  if (reply.size() >= 3 && std::isdigit(static_cast<unsigned char>(reply[0])) &&
      std::isdigit(static_cast<unsigned char>(reply[1])) &&
      std::isdigit(static_cast<unsigned char>(reply[2]))) {
    if (reply[0] == '4') return true;
    if (reply[0] == '5') return false;
  }
  switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_SSH:  // the SSH connection broke (its refusals have codes of their own)
      return true;
    default:
      return false;
  }
}

void ServerState::SetGone(const std::string& reason) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (gone_.empty()) gone_ = reason;
}

std::string ServerState::Gone() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return gone_;
}

std::string Retried(FtpSession& session, ServerState& server, const std::function<std::string()>& attempt) {
  std::string problem = attempt();
  std::string unreachable;  // why the connection could not be made again, at the last try
  for (int retry = 0; retry < kRetries && !problem.empty() && session.LastFailureTransient(); ++retry) {
    // Another connection found the server gone: no point in waiting here too.
    if (!server.Gone().empty()) return problem;
    std::this_thread::sleep_for(RetryPause(retry));
    // A connection that is still there is kept; one that broke is made again and logs in
    // with the same checks as the first.
    unreachable = session.Connect();
    if (!unreachable.empty()) {
      problem = unreachable;
      continue;
    }
    problem = attempt();
  }
  if (!unreachable.empty()) server.SetGone(unreachable);
  return problem;
}

}  // namespace tessarin
