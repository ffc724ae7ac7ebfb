/*
 * Carries jobs to the thread watching the eventfd: Post() queues and then signals, RunPending()
 * runs the batch in posting order.
 */
#include "preview/jobqueue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace tessarin {

JobQueue::JobQueue() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

JobQueue::~JobQueue() {
  Close();
  if (fd_ >= 0) close(fd_);
}

bool JobQueue::Post(std::function<void()> job) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return false;
    jobs_.push_back(std::move(job));
  }
  const std::uint64_t one = 1;
  // The counter only needs to be above zero; a full one already is.
  [[maybe_unused]] const ssize_t ignored = write(fd_, &one, sizeof one);
  return true;
}

void JobQueue::RunPending() {
  std::uint64_t count = 0;
  // Cleared before taking the jobs: a job posted in between leaves the descriptor readable, where
  // the reverse order could strand it.
  [[maybe_unused]] const ssize_t ignored = read(fd_, &count, sizeof count);
  std::deque<std::function<void()>> jobs;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    jobs.swap(jobs_);
  }
  for (std::function<void()>& job : jobs) job();
}

void JobQueue::Close() {
  // Declared before the lock, so the dropped jobs are destroyed after mutex_ is released.
  std::deque<std::function<void()>> dropped;
  const std::lock_guard<std::mutex> lock(mutex_);
  closed_ = true;
  dropped.swap(jobs_);
}

}  // namespace tessarin
