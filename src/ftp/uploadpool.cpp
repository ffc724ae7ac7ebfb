#include "ftp/uploadpool.h"

#include <algorithm>
#include <utility>

namespace tessarin {
namespace {

// The most puts one connection has in flight at once: enough to fill a slow link with
// small files, few enough that open local files and buffers stay small.
constexpr std::size_t kPutsInFlight = 64;

}  // namespace

UploadPool::UploadPool(FtpSession& first, int connections, bool verbose, ServerState& server,
                       FtpOutput& output)
    : first_(first), connections_(connections), verbose_(verbose), server_(server), output_(output) {}

UploadPool::~UploadPool() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
    // Not needed any more: the run ends without waiting for their logins.
    for (FtpSession* session : opening_) session->Abandon();
  }
  waiting_.notify_all();
  for (;;) {
    std::vector<std::thread> threads;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ended_.wait(lock, [this] { return opening_.empty(); });
      threads.swap(threads_);
    }
    if (threads.empty()) break;
    for (std::thread& thread : threads) thread.join();
  }
}

void UploadPool::Add(const FtpCommand& put, bool ascii) {
  std::unique_lock<std::mutex> lock(mutex_);
  queue_.push_back(Job{&put, ascii});
  if (opened_ == 0) {
    opened_ = 1;
    threads_.emplace_back([this] { Work(first_); });
  } else {
    OpenAnother();
  }
  waiting_.notify_one();
}

// Called with the lock held. Connections log in side by side, no more of them than puts wait.
void UploadPool::OpenAnother() {
  while (queue_.size() >= 2 && static_cast<std::size_t>(opened_) <= queue_.size() && opened_ < connections_ &&
         !stopped_ && !closing_ && server_.Gone().empty()) {
    ++opened_;
    std::unique_ptr<FtpSession> session = first_.Twin();
    opening_.push_back(session.get());
    threads_.emplace_back([this, owned = std::move(session)]() mutable {
      const std::string refused = owned->Connect();
      std::unique_lock<std::mutex> lock(mutex_);
      opening_.erase(std::find(opening_.begin(), opening_.end(), owned.get()));
      ended_.notify_all();
      if (!refused.empty()) {
        // The server takes no more connections (or this one failed its checks): the puts go
        // on over those there are, and no more are tried.
        opened_ = connections_;
        return;
      }
      lock.unlock();
      Work(*owned);
    });
  }
}

void UploadPool::Work(FtpSession& session) {
  const bool flying = session.PutsFly();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    waiting_.wait(lock, [this] { return closing_ || (!stopped_ && !queue_.empty()); });
    if (stopped_ || queue_.empty()) return;
    ++busy_;
    // Once the server is gone each put fails at once, with no connection tried for it.
    if (flying && server_.Gone().empty()) {
      lock.unlock();
      SendInFlight(session);
    } else {
      const Job job = queue_.front();
      queue_.pop_front();
      OpenAnother();
      lock.unlock();
      Send(session, job);
    }
    lock.lock();
    --busy_;
    ended_.notify_all();
  }
}

void UploadPool::Send(FtpSession& session, const Job& job) {
  const std::string& local = job.put->words[0];
  const std::string& remote = job.put->words[1];
  const std::string gone = server_.Gone();
  const std::string problem =
      !gone.empty() ? "not sent: connection lost: " + gone
                    : Retried(session, server_, [&] { return session.Put(local, remote, job.ascii); });
  if (problem.empty()) {
    if (verbose_)
      output_.Result("sent " + local + " to " + remote + " (" + std::to_string(session.LastBytes()) +
                     " bytes)");
    return;
  }
  output_.Failed(*job.put, problem);
  const std::lock_guard<std::mutex> lock(mutex_);
  failed_ = true;
}

void UploadPool::SendInFlight(FtpSession& session) {
  std::vector<Job> jobs;  // by the tag of their put
  std::vector<Job> unsent;
  const bool flew = session.PutInFlight(
      kPutsInFlight,
      [&](FtpSession::FlyingPut& put) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopped_ || queue_.empty() || !server_.Gone().empty()) return false;
        jobs.push_back(queue_.front());
        queue_.pop_front();
        OpenAnother();
        put.local = &jobs.back().put->words[0];
        put.remote = &jobs.back().put->words[1];
        put.tag = jobs.size() - 1;
        return true;
      },
      [&](const FtpSession::FlyingPut& put) {
        if (!put.sent) {
          unsent.push_back(jobs[put.tag]);
        } else if (verbose_) {
          output_.Result("sent " + *put.local + " to " + *put.remote + " (" + std::to_string(put.bytes) +
                         " bytes)");
        }
      });
  if (!flew) {
    // No connection for that now: the next put goes on its own, which makes the connection
    // again or learns that the server is gone.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty() || stopped_) return;
    unsent.push_back(queue_.front());
    queue_.pop_front();
  }
  for (const Job& job : unsent) Send(session, job);
}

void UploadPool::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  ended_.wait(lock, [this] { return busy_ == 0 && (queue_.empty() || stopped_); });
}

void UploadPool::Stop() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    for (FtpSession* session : opening_) session->Abandon();
  }
  ended_.notify_all();
  waiting_.notify_all();
}

bool UploadPool::Stopped() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return stopped_;
}

bool UploadPool::Failed() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

}  // namespace tessarin
