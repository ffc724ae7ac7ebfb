#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/filecopy.h"

namespace tessarin {

// A copy of an installation that may be made before its turn: the step that makes it, the
// first step that must have been reached before it is made (every step before that one is
// carried out by then), its source and its name below the target directory. The texts
// belong to the plan, which outlives the copies.
struct EarlyCopy {
  std::size_t step = 0;
  std::size_t readyAfter = 0;
  const std::string* from = nullptr;
  const std::string* relative = nullptr;
};

// Makes the copies of an installation on a second thread, a few dozen ahead of the thread
// that carries out the steps and puts each in place at its turn. Where that thread would
// wait for a copy still being made, it makes a later one itself meanwhile. A copy that cannot
// be made ahead is made at its turn, so outcomes, messages and stamps stay those of one
// thread.
class CopyAhead {
 public:
  // The copies come in step order; the thread starts at once.
  CopyAhead(std::string root, std::vector<EarlyCopy> copies);
  ~CopyAhead();
  CopyAhead(const CopyAhead&) = delete;
  CopyAhead& operator=(const CopyAhead&) = delete;

  // The caller is about to carry out `step`: every step before it is done.
  void Reached(std::size_t step);
  // The copy of `step`, made ahead or else now (while it is being made, the caller makes
  // later ones); none when it cannot be made so, and it is then made as any copy is.
  PreparedFile Take(std::size_t step);

 private:
  enum class State { Waiting, Making, Made, Taken };
  struct Job {
    EarlyCopy copy;
    State state = State::Waiting;
    PreparedFile prepared;
  };

  void Work();
  // Makes a later copy on the caller's thread, with the mutex held by `lock`; false when
  // none may be made now.
  bool HelpWith(std::unique_lock<std::mutex>& lock);
  // Whether the job at `index` may be made now; with the mutex held.
  bool MayMake(std::size_t index, std::size_t room) const;

  std::string root_;
  std::vector<Job> jobs_;
  // Used on the caller's thread only.
  std::size_t nextTaken_ = 0;  // the first job not taken yet
  std::size_t helpFrom_ = 0;   // jobs before this one are not waiting
  CopyPreparer helper_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t reached_ = 0;
  std::size_t taken_ = 0;  // jobs before this one were taken by the caller
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace tessarin
