// A figure on screen: body and face with the blinking of invincibility and the target marker, and
// the player's status panel of wins, hit points, throw power, bombs and homing bombs.
#include <algorithm>
#include <cmath>

#include "character.h"
#include "framework/game_dx.h"
#include "framework/globals.h"
#include "framework/texture_set.h"
#include "virus.h"

namespace {

// Status-panel images of the "grfx/HUD" set: the digits 0 to 9 are images 0 to 9.
constexpr int homingImage = 11;
constexpr int powerFrameImage = 12;
constexpr int powerBarImage = 13;
constexpr int hitPointImage = 15;
constexpr int bombImage = 16;
constexpr int powerBarLength = 128;
// The hit points' hearts: the first 5 pixels right of the panel's corner, each next 30 further.
constexpr float firstHeartX = 5.0f;
constexpr float heartSpacing = 30.0f;
constexpr int powerBarHeight = 32;
// Distance between the tens and the ones digit of the wins.
constexpr float digitSpacing = 28.0f;
// White at alpha 180.
constexpr D3DCOLOR hudColour = 0xB4FFFFFF;

// Only the digits 0 to 9 have images: a count outside them shows as the nearest digit.
int digitOf(int value) {
    return std::clamp(value, 0, 9);
}

// The power bar's length in pixels: none when idle, all of it at full charge. A power below the
// idle value (after a forced throw) shows none, and so does a figure whose top power lies at or
// below the idle value: it never charges, though its power then goes down to that top.
LONG powerBarPixels(float throwPower, float maxPower) {
    const float idle = Character::idleThrowPower;
    if (!(maxPower > idle)) {
        return 0;
    }
    float share = (throwPower - idle) / (maxPower - idle);
    if (!(share > 0.0f)) {
        return 0;
    }
    return share >= 1.0f ? powerBarLength : static_cast<LONG>(share * powerBarLength);
}

// How many hearts of the hit points are seen: those that begin left of the viewport's right edge,
// with the panel's corner x pixels into it. The rest would land off the screen, and a configured
// hp may be as large as an int holds.
int heartsSeen(std::int32_t hp, float x, DWORD viewportWidth) {
    const float room =
        std::ceil((static_cast<float>(viewportWidth) - x - firstHeartX) / heartSpacing);
    if (!(room > 0.0f)) {
        return 0;
    }
    return room >= static_cast<float>(hp) ? hp : static_cast<int>(room);
}

}  // namespace

void Character::setAlpha(int alpha) {
    animation.setAlpha(alpha);
    face.setAlpha(alpha);
}

void Character::draw(const float point[2]) {
    if (!dead) {
        // Blinks while invincible, changing every 0.15 s.
        int phase = invincibility > 0.0f ? static_cast<int>(invincibility * 6.6666665f) : 1;
        setAlpha(phase % 2 == 0 ? 150 : 255);
    }
    animation.setColour(static_cast<int>(colour[0]), static_cast<int>(colour[1]),
                        static_cast<int>(colour[2]));
    // An infected face pulses green.
    if (virus != nullptr) {
        face.setColour(50, virus->getColour(), 50);
    } else {
        face.setColour(255, 255, 255);
    }
    if (targeted) {
        targetMarker.play();
        targetMarker.draw(point);
    }
    animation.draw(point);
    face.draw(point);
}

void Character::drawHudImage(int image, float x, float y, const RECT* source) {
    IDirect3DTexture8* texture = hudTextures->get(image);
    if (texture == nullptr) {
        return;
    }
    const D3DXVECTOR2 translation(x, y);
    hudSprite->Draw(texture, source, nullptr, nullptr, 0.0f, &translation, hudColour);
}

void Character::drawDigit(int value, float x, float y) {
    drawHudImage(digitOf(value), x, y, nullptr);
}

void Character::drawHud(const float point[2]) {
    if (hudSprite == nullptr) {
        return;
    }
    const float x = point[0];
    const float y = point[1];
    hudSprite->Begin();
    if (wins >= 10) {
        drawDigit(wins / 10 % 10, x + 505.0f, y);
        drawDigit(wins % 10, x + 505.0f + digitSpacing, y);
    } else {
        drawDigit(wins, x + 505.0f, y);
    }
    D3DVIEWPORT8 viewport{};
    gameDX->getDevice()->GetViewport(&viewport);
    const int hearts = heartsSeen(stats.hp, x, viewport.Width);
    for (int i = 0; i < hearts; ++i) {
        drawHudImage(hitPointImage, x + firstHeartX + heartSpacing * static_cast<float>(i), y,
                     nullptr);
    }
    drawHudImage(powerFrameImage, x + 158.0f, y, nullptr);
    const RECT bar{0, 0, powerBarPixels(throwPower, stats.maxPower), powerBarHeight};
    drawHudImage(powerBarImage, x + 158.0f, y, &bar);
    drawHudImage(bombImage, x + 285.0f, y, nullptr);
    drawDigit(stats.maxBombs - activeBombs, x + 310.0f, y);
    drawHudImage(homingImage, x + 337.0f, y, nullptr);
    drawDigit(stats.numHoming, x + 366.0f, y);
    hudSprite->End();
}

void Character::onLostDevice() {
    if (hudSprite != nullptr) {
        hudSprite->OnLostDevice();
    }
}

void Character::onResetDevice() {
    if (hudSprite != nullptr) {
        hudSprite->OnResetDevice();
    }
}
