#include "platform/processors.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace tessarin {
namespace {

// The count follows the cores the thread is allowed, not the machine's: a thread limited to
// one core (on a thread of its own, so the test's thread keeps its mask) sees one.
TEST(Processors, TheCountFollowsTheAffinityMaskNotTheMachine) {
  EXPECT_GE(ProcessorsAvailable(), 1);
  int seenOnOneCore = 0;
  std::thread limited([&] {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return;
    int first = 0;
    while (!CPU_ISSET(first, &allowed)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof(one), &one) == 0) seenOnOneCore = ProcessorsAvailable();
  });
  limited.join();
  EXPECT_EQ(seenOnOneCore, 1);
}

}  // namespace
}  // namespace tessarin
