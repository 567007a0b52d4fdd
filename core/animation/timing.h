#pragma once

#include <algorithm>
#include <cstdint>

namespace u235 {

/// The shortest period at which the program's timers tick: about 64 ticks a second, as desktop
/// timers traditionally do, and a pace at which a pupil can follow the neutron. Every front end
/// ticks at this granularity; longer intervals are kept precisely.
inline constexpr std::int64_t kTimerGranularityMs = 16;

/// The period at which a timer of that interval really ticks; never 0, so that time moves on.
constexpr std::int64_t effectiveInterval(std::int64_t intervalMs,
                                         std::int64_t granularityMs = kTimerGranularityMs) {
    return std::max({intervalMs, granularityMs, std::int64_t{1}});
}

}  // namespace u235
