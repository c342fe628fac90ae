/*
 * Plays a FrameList as one timed pass, drawn through a D3DX sprite created on gameDX's device.
 * play starts the pass, update advances the elapsed time and picks the frame, and draw shows that
 * frame with the packed colour tint. Reaching the end of the list stops and rewinds the pass. The
 * object registers itself with gameDX in init and removes itself in the destructor, so gameDX's
 * lost and reset calls reach the sprite while the object lives.
 */
#include "animation.h"

#include "game_dx.h"
#include "globals.h"

Animation::Animation() {
    init();
}

Animation::~Animation() {
    // Unregistered before the sprite is released, so a later device reset never calls into this
    // object.
    gameDX->removeListener(this);
    delete scale;
    delete translation;
    if (sprite != nullptr) {
        sprite->Release();
    }
}

void Animation::init() {
    frameCount = 0;
    frame = 0;
    duration = 0.5f;
    elapsed = 0.0f;
    timePerFrame = 0.0f;
    stopped = true;
    frames = nullptr;
    offsetX = 0;
    offsetY = 0;
    alpha = 255;
    fadeStartAlpha = 255;
    fading = false;
    fadeRate = 1.0f;
    red = 255;
    green = 255;
    blue = 255;
    translation = new D3DXVECTOR2();
    scale = new D3DXVECTOR2(1.0f, 1.0f);
    sprite = nullptr;
    if (FAILED(D3DXCreateSprite(gameDX->getDevice(), &sprite))) {
        sprite = nullptr;
    }
    gameDX->addListener(this);
}

void Animation::update(float dt) {
    if (stopped) {
        return;
    }
    elapsed += dt;
    // Past the last frame the pass is over. So it is when the quotient is no finite frame number
    // (no frames, or a duration of 0): only a frame inside the list is converted to an int.
    float position = elapsed / timePerFrame;
    frame = position < static_cast<float>(frameCount) ? static_cast<int>(position) : frameCount;
    if (fading) {
        // The fade runs in a straight line from fadeStartAlpha to 0 over duration divided by
        // fadeRate: with 255, 0.5 s and rate 1, an elapsed 0.25 s gives 127.
        float faded = fadeStartAlpha - (fadeStartAlpha / duration) * elapsed * fadeRate;
        alpha = faded > 0.0f ? static_cast<int>(faded) : 0;
    }
    if (frame >= frameCount) {
        frame = 0;
        elapsed = 0.0f;
        stopped = true;
    }
}

void Animation::play() {
    stopped = false;
}

void Animation::stop() {
    stopped = true;
    frame = 0;
    elapsed = 0.0f;
}

bool Animation::isStopped() {
    return stopped;
}

void Animation::setFrames(FrameList* list) {
    frames = list;
    frameCount = list != nullptr ? static_cast<int>(list->size()) : 0;
    // With 5 frames and 0.5 s, each frame lasts 0.1 s, so an elapsed 0.25 s shows frame 2;
    // setDuration recomputes this too, so the two setters work in either order.
    timePerFrame = duration / frameCount;
}

void Animation::setDuration(float seconds) {
    duration = seconds;
    timePerFrame = duration / frameCount;
}

void Animation::setScale(float factor) {
    scale->x = factor;
    scale->y = factor;
}

void Animation::setOffset(int x, int y) {
    offsetX = x;
    offsetY = y;
}

void Animation::setFading(bool value) {
    fading = value;
}

void Animation::setFadeRate(float rate) {
    fadeRate = rate;
}

void Animation::setAlpha(int value) {
    alpha = value;
}

void Animation::setColour(int r, int g, int b) {
    red = r;
    green = g;
    blue = b;
}

void Animation::draw(const float point[2]) {
    if (sprite == nullptr || frames == nullptr || frame < 0 ||
        frame >= static_cast<int>(frames->size())) {
        return;
    }
    translation->x = point[0] - offsetX;
    translation->y = point[1] - offsetY;
    // Each channel keeps its low 8 bits and is packed as ARGB: alpha 128 with pure red gives
    // 0x80FF0000.
    D3DCOLOR colour = (static_cast<D3DCOLOR>(alpha & 255) << 24) |
                      (static_cast<D3DCOLOR>(red & 255) << 16) |
                      (static_cast<D3DCOLOR>(green & 255) << 8) | static_cast<D3DCOLOR>(blue & 255);
    sprite->Begin();
    sprite->Draw((*frames)[frame], nullptr, scale, nullptr, 0.0f, translation, colour);
    sprite->End();
}

void Animation::onLostDevice() {
    if (sprite != nullptr) {
        sprite->OnLostDevice();
    }
}

void Animation::onResetDevice() {
    if (sprite != nullptr) {
        sprite->OnResetDevice();
    }
}
