#include "store/objectswriter.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

#include "store/sitefile.h"

namespace tessarin {
namespace {

// Blocks of this many objects go to the two threads in turn: small enough that neither
// waits long for the other, large enough that handing one over costs nothing worth noting.
constexpr int kBlockObjects = 1024;
// Below this, starting a thread costs about what it would save.
constexpr int kTwoThreadsFrom = 4 * kBlockObjects;

// The second thread's share: blocks 2, 4, 6 ... (counted from 1), made into text in turn
// into two writers, so that it goes on with the next block while the caller takes one. Waking
// a thread takes about as long as making a few hundred objects' text: with a single writer
// both threads kept waiting for each other.
class LaterBlocks {
 public:
  LaterBlocks(ObjectList& objects, int count) : thread_([this, &objects, count] { Make(objects, count); }) {}
  ~LaterBlocks() {
    {
      const std::lock_guard lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  LaterBlocks(const LaterBlocks&) = delete;
  LaterBlocks& operator=(const LaterBlocks&) = delete;

  // Waits for the text of the next block; it stays as it is until Taken.
  std::string_view Next() {
    Slot& slot = slots_[taken_ % slots_.size()];
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&slot] { return slot.ready; });
    return slot.writer.Made();
  }
  void Taken() {
    {
      const std::lock_guard lock(mutex_);
      slots_[taken_++ % slots_.size()].ready = false;
    }
    changed_.notify_all();
  }

 private:
  struct Slot {
    ItemWriter writer;
    bool ready = false;
  };

  void Make(ObjectList& objects, int count) {
    std::size_t made = 0;
    for (int first = 1 + kBlockObjects; first <= count; first += 2 * kBlockObjects) {
      Slot& slot = slots_[made++ % slots_.size()];
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !slot.ready || quit_; });
        if (quit_) return;
      }
      // The caller reads a writer only while it is ready, so this one is this thread's here.
      slot.writer.Clear();
      const int last = std::min(first + kBlockObjects - 1, count);
      for (int i = first; i <= last; ++i) WriteObj(objects.Item(i), slot.writer);
      {
        const std::lock_guard lock(mutex_);
        slot.ready = true;
      }
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::array<Slot, 2> slots_;
  std::size_t taken_ = 0;
  bool quit_ = false;
  std::thread thread_;  // last: it starts once the rest is set up
};

}  // namespace

void WriteObjects(ObjectList& objects, ItemWriter& out, const bool* stop) {
  const int count = objects.NoOfObjects();
  const auto stopped = [stop] { return stop != nullptr && *stop; };
  if (count < kTwoThreadsFrom) {
    for (int i = 1; i <= count && !stopped(); ++i) WriteObj(objects.Item(i), out);
    return;
  }
  LaterBlocks later(objects, count);
  for (int first = 1; first <= count && !stopped(); first += 2 * kBlockObjects) {
    const int last = std::min(first + kBlockObjects - 1, count);
    for (int i = first; i <= last && !stopped(); ++i) WriteObj(objects.Item(i), out);
    if (last == count || stopped()) break;
    out.Lines(later.Next());
    later.Taken();
  }
}

}  // namespace tessarin
