/*
 * Runs a second thread that prepares files in step order while the caller carries out the steps. A
 * job goes from Waiting to Making to Made to Taken, and a job first needed while still Waiting is
 * made inside Take. Whichever thread sets Making under the mutex owns that job and prepares its
 * file with the mutex released. Both threads sleep on the one condition variable.
 */
#include "install/copyahead.h"

#include <algorithm>

namespace tessarin {
namespace {

// How many copies may wait ahead of the caller, each holding an open file. Once that many
// wait, the thread goes on only when half of them are taken, not for each one: waking a
// thread costs about as much as a copy. More ahead gained nothing measurable.
constexpr std::size_t kMostAhead = 64;

}  // namespace

CopyAhead::CopyAhead(std::string root, std::vector<EarlyCopy> copies)
    : root_(std::move(root)), helper_(root_) {
  jobs_.reserve(copies.size());
  for (EarlyCopy& copy : copies) jobs_.push_back(Job{copy, State::Waiting, {}});
  // Started last, because Work reads jobs_ at once; the vector never grows afterwards, so
  // references to its jobs stay valid.
  thread_ = std::thread([this] { Work(); });
}

// The flag is set under the mutex so that the thread cannot miss it between testing and sleeping.
// A copy in hand is finished before join returns.
CopyAhead::~CopyAhead() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void CopyAhead::Reached(std::size_t step) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    reached_ = std::max(reached_, step);
  }
  changed_.notify_all();
}

// Steps must be asked for in rising order, since nextTaken_ only moves forward. A step without a
// job gives an empty PreparedFile.
PreparedFile CopyAhead::Take(std::size_t step) {
  while (nextTaken_ < jobs_.size() && jobs_[nextTaken_].copy.step < step) ++nextTaken_;
  if (nextTaken_ == jobs_.size() || jobs_[nextTaken_].copy.step != step) return {};
  Job& job = jobs_[nextTaken_++];
  PreparedFile prepared;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Makes one later copy per round, then looks at the wanted job again; it sleeps only when
    // there is nothing to help with.
    while (job.state == State::Making) {
      if (!HelpWith(lock)) changed_.wait(lock, [&] { return job.state != State::Making; });
    }
    if (job.state == State::Waiting) {
      // Claimed before unlocking, so the thread passes over this job instead of making it twice.
      job.state = State::Making;
      lock.unlock();
      prepared = helper_.Prepare(*job.copy.from, *job.copy.relative);
      lock.lock();
    } else {
      prepared = std::move(job.prepared);
    }
    job.state = State::Taken;
    // The thread reads this guarded count, because nextTaken_ is changed without the mutex.
    taken_ = nextTaken_;
  }
  changed_.notify_all();
  return prepared;
}

bool CopyAhead::MayMake(std::size_t index, std::size_t room) const {
  return jobs_[index].state == State::Waiting && reached_ >= jobs_[index].copy.readyAfter &&
         index < taken_ + room;
}

bool CopyAhead::HelpWith(std::unique_lock<std::mutex>& lock) {
  // No job returns to Waiting, so the search resumes where it last ended instead of starting over.
  helpFrom_ = std::max(helpFrom_, nextTaken_);
  while (helpFrom_ < jobs_.size() && jobs_[helpFrom_].state != State::Waiting) ++helpFrom_;
  if (helpFrom_ == jobs_.size() || !MayMake(helpFrom_, kMostAhead)) return false;
  Job& later = jobs_[helpFrom_++];
  later.state = State::Making;
  lock.unlock();
  PreparedFile prepared = helper_.Prepare(*later.copy.from, *later.copy.relative);
  lock.lock();
  later.prepared = std::move(prepared);
  later.state = State::Made;
  return true;
}

void CopyAhead::Work() {
  CopyPreparer preparer(root_);
  for (std::size_t j = 0; j < jobs_.size(); ++j) {
    Job& job = jobs_[j];
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // With none taken, jobs 0 to 63 get the full room. Job 64 gets room 32 and waits until 33
      // are taken; job 65 then has the full room again, and the thread runs on through job 96.
      const std::size_t room = j < taken_ + kMostAhead ? kMostAhead : kMostAhead / 2;
      changed_.wait(lock, [&] { return stop_ || job.state != State::Waiting || MayMake(j, room); });
      if (stop_) return;
      if (job.state != State::Waiting) continue;
      job.state = State::Making;
    }
    PreparedFile prepared = preparer.Prepare(*job.copy.from, *job.copy.relative);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      job.prepared = std::move(prepared);
      job.state = State::Made;
    }
    changed_.notify_all();
  }
}

}  // namespace tessarin
