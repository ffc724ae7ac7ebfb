#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace tessarin {

// Work that other threads hand to one owning thread. The owner learns of waiting jobs
// through a descriptor that is readable while any wait (for poll, or a window's socket
// notifier) and runs them with RunPending. Once closed, the waiting jobs and every job
// posted later are dropped without running: a job that waits for its own result learns
// of it because the job, and with it its promise, is destroyed.
class JobQueue {
 public:
  JobQueue();
  ~JobQueue();
  JobQueue(const JobQueue&) = delete;
  JobQueue& operator=(const JobQueue&) = delete;

  int Fd() const { return fd_; }
  // False when the queue is closed; the job is then dropped.
  bool Post(std::function<void()> job);
  // Runs the jobs waiting now, in the order they came, on the calling thread.
  void RunPending();
  void Close();

 private:
  int fd_ = -1;
  std::mutex mutex_;
  std::deque<std::function<void()>> jobs_;
  bool closed_ = false;
};

}  // namespace tessarin
