#include "reported_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "world/character.h"
#include "world/character_stats.h"

namespace {

// A change of the figure reaches the player's machine a delay after the host made it: until then
// that machine walks the figure in its old speed and gait.
constexpr float lateChangeSeconds = 0.25f;

// The margin (see ReportedWalk::margin): room for what honest play leaves beyond the walk that
// the send times allow. The library's clock offset moves when a better sample of the link comes,
// which shifts the send times by a few hundredths of a second, and a step that a collision took
// back on one machine and not on the other differs by a step's walk. Honest players walked by
// held arrow keys over a map with heights, on a link of 80 ms (give or take 40) each way with
// 5 % loss, with viruses starting and ending and at the power-ups' top speed of 5, used at most
// 0.19 tile of it (0.6 tile at a speed of 3, 0.8 at 5).
constexpr float marginTiles = 0.3f;
constexpr float marginSeconds = 0.1f;

// The most forms that a walk keeps. A figure's speed and gait change a few times a round; a
// player silent through more changes than this loses the oldest, whose time then counts for no
// walk at all.
constexpr std::size_t maxForms = 32;

// Whether the clock time b lies after a, compared by difference so that the clock's wrap changes
// nothing.
bool isLater(std::uint32_t b, std::uint32_t a) {
    return static_cast<std::int32_t>(b - a) > 0;
}

// A time (seconds after the last place taken) in which the figure may have walked at a speed.
struct Spell {
    float from;
    float to;
    float speed;
};

// How far the figure could have walked in the spells' time: at each moment, at the fastest speed
// that it may have had then.
float reachOf(const std::vector<Spell>& spells) {
    std::vector<float> times;
    for (const Spell& spell : spells) {
        times.push_back(spell.from);
        times.push_back(spell.to);
    }
    std::sort(times.begin(), times.end());
    float reach = 0.0f;
    for (std::size_t i = 1; i < times.size(); ++i) {
        const float middle = (times[i - 1] + times[i]) / 2.0f;
        float fastest = 0.0f;
        for (const Spell& spell : spells)
            if (spell.from <= middle && middle <= spell.to) fastest = std::max(fastest, spell.speed);
        reach += fastest * (times[i] - times[i - 1]);
    }
    return reach;
}

}  // namespace

float ReportedWalk::margin(float speed) {
    return marginTiles + marginSeconds * speed;
}

ReportedWalk::ReportedWalk(Character& figure, std::uint32_t at) : at(at), placedAt(at) {
    restart(figure, at);
}

void ReportedWalk::follow(Character& figure, std::uint32_t now) {
    CharacterStats stats;
    const float speed = figure.getStats(stats).speed;
    const Gait gait = figure.getGait();
    if (!forms.empty() && forms.back().speed == speed && forms.back().gait == gait) return;
    if (forms.size() == maxForms) forms.erase(forms.begin());
    forms.push_back({now, speed, gait});
}

bool ReportedWalk::take(float toX, float toY, std::uint32_t sentAt, std::uint32_t now,
                        Character& figure) {
    follow(figure, now);
    // Clock ticks counted as milliseconds, as the match counts every delay.
    const float walkSeconds = isLater(sentAt, at) ? secondsAfterAt(sentAt) : 0.0f;
    // Each form in which the figure may have walked: from its time until the next form's and the
    // lateness after that, within the walk's time. A form that came after the report was sent
    // has no part in it; the last one before runs to the report.
    std::vector<Spell> spells;
    std::vector<GaitStretch> stretches;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const float from = std::clamp(secondsAfterAt(forms[i].since), 0.0f, walkSeconds);
        const bool last = i + 1 == forms.size() || secondsAfterAt(forms[i + 1].since) > walkSeconds;
        const float to = last ? walkSeconds
                              : std::clamp(secondsAfterAt(forms[i + 1].since) + lateChangeSeconds,
                                           from, walkSeconds);
        spells.push_back({from, to, forms[i].speed});
        stretches.push_back({forms[i].gait, last ? std::numeric_limits<float>::infinity()
                                                 : forms[i].speed * (to - from)});
        if (last) break;
    }

    const float beyondWalk = std::abs(toX - x) + std::abs(toY - y) - reachOf(spells);
    // The margin at the speed that the figure had when the report was sent: a speed that it had
    // before a change counts in the walk until the change's lateness is over, and no further.
    if (!(beyondWalk <= margin(spells.back().speed) - marginSpent)) return false;
    const std::optional<float> height = Character::canWalk(stretches, z, x, y, toX, toY);
    if (!height) return false;
    marginSpent = std::max(0.0f, marginSpent + beyondWalk);
    x = toX;
    y = toY;
    z = *height;
    if (isLater(sentAt, at)) at = sentAt;
    forgetPastForms();
    return true;
}

bool ReportedWalk::isOutdated(std::uint32_t sentAt) const {
    return isLater(placedAt, sentAt);
}

void ReportedWalk::restart(Character& figure, std::uint32_t when) {
    const Rect& here = *figure.getPosition();
    x = here.x;
    y = here.y;
    z = figure.getZ();
    placedAt = when;
    if (isLater(when, at)) at = when;
    follow(figure, when);
    forgetPastForms();
}

float ReportedWalk::secondsAfterAt(std::uint32_t t) const {
    return static_cast<float>(static_cast<std::int32_t>(t - at)) * 0.001f;
}

void ReportedWalk::forgetPastForms() {
    while (forms.size() > 1 && secondsAfterAt(forms[1].since) + lateChangeSeconds <= 0.0f)
        forms.erase(forms.begin());
}
