#pragma once

#include "platform/datetime.h"

namespace tessarin {

// Where "now" comes from. The GUI reads the system clock; the batch command and the
// tests can fix it for a whole run.
class Clock {
 public:
  virtual ~Clock() = default;
  // The present local date and time, to the whole second.
  virtual DateTime Now() const = 0;
};

class SystemClock final : public Clock {
 public:
  DateTime Now() const override;
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(DateTime now) : now_(RoundToSecond(now)) {}
  DateTime Now() const override { return now_; }
  void Set(DateTime now) { now_ = RoundToSecond(now); }

 private:
  DateTime now_;
};

}  // namespace tessarin
