/*
 * Reads the system clock in whole seconds, as local time.
 */
#include "platform/clock.h"

#include <ctime>

namespace tessarin {

DateTime SystemClock::Now() const { return FromTimeT(std::time(nullptr)); }

}  // namespace tessarin
