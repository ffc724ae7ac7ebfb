#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ftp/ftpcommands.h"
#include "ftp/ftpoutput.h"
#include "ftp/ftpretry.h"
#include "ftp/ftpsession.h"

namespace tessarin {

// Runs the "put" commands of a script over up to `connections` connections at once. The
// first connection is the run's own, already logged in; the others open only while at
// least two puts wait, no more than there are puts waiting, and each is driven by one thread
// of its own, which takes the next waiting put, or by SFTP keeps several in flight together,
// taking the next as one ends. Each put prints its "sent" line or its failure as it ends.
class UploadPool {
 public:
  UploadPool(FtpSession& first, int connections, bool verbose, ServerState& server, FtpOutput& output);
  ~UploadPool();
  UploadPool(const UploadPool&) = delete;
  UploadPool& operator=(const UploadPool&) = delete;

  // Queues a put; `put` must outlive the pool.
  void Add(const FtpCommand& put, bool ascii);
  // Waits until every put queued has ended (once stopped: those under way). The first
  // connection is then free for the run's other commands.
  void Finish();
  // No put starts any more; those under way end as they would.
  void Stop();
  bool Stopped() const;
  // Whether any put failed.
  bool Failed() const;

 private:
  struct Job {
    const FtpCommand* put;
    bool ascii;
  };

  void OpenAnother();
  void Work(FtpSession& session);
  void Send(FtpSession& session, const Job& job);
  void SendInFlight(FtpSession& session);

  FtpSession& first_;
  const int connections_;
  const bool verbose_;
  ServerState& server_;
  FtpOutput& output_;

  mutable std::mutex mutex_;
  std::condition_variable waiting_;  // a put waits, or the pool closes
  std::condition_variable ended_;    // a put ended
  std::deque<Job> queue_;
  std::vector<std::thread> threads_;
  int busy_ = 0;                      // puts under way
  int opened_ = 0;                    // connections that were started, the first included
  std::vector<FtpSession*> opening_;  // the connections logging in
  bool stopped_ = false;
  bool closing_ = false;
  bool failed_ = false;
};

}  // namespace tessarin
