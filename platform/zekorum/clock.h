// The game clock as the library reads it: the performance counter divided by (frequency >> 10),
// which is the game Timer's tick of about 1/1024 s, here kept with 16 more bits of fraction so
// that clock offsets are measured finer than a tick.
#pragma once

#include <cstdint>
#include <functional>

namespace zekorum {

class GameClock {
public:
    // counter empty and frequency 0: the system's performance counter.
    GameClock(std::function<std::int64_t()> counter, std::int64_t frequency);

    // Now, in 1/65536 of a tick. Its whole part (fine >> 16) is the game Timer's reading.
    std::int64_t fine() const;

    static std::uint32_t ticks(std::int64_t fine) { return static_cast<std::uint32_t>(fine >> 16); }

private:
    std::function<std::int64_t()> counter_;
    std::int64_t countsPerTick_;
};

}  // namespace zekorum
