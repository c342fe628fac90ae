// The frames of one FrameList shown one after another as a screen sprite: one pass in a fixed
// time, with a scale, a pixel offset, a colour tint and an opacity that can fade over the pass.
#pragma once

#include "frame_list.h"
#include "game_dx_listener.h"
#include "platform/d3d8/d3dx8.h"

class Animation : public GameDXListener {
public:
    Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
    ~Animation();

    // Every field to its start value, a new sprite on gameDX's device, registered as a listener.
    void init();
    void update(float dt);
    void play();
    void stop();
    bool isStopped();
    void setFrames(FrameList* frames);
    void setDuration(float seconds);
    void setScale(float factor);
    void setOffset(int x, int y);
    void setFading(bool fading);
    void setFadeRate(float rate);
    void setAlpha(int alpha);
    void setColour(int r, int g, int b);
    // Draws the current frame with its top-left corner at the point less the offset. Draws
    // nothing without a sprite, without frames or with a frame past the list's end.
    void draw(const float point[2]);

    void onLostDevice() override;
    void onResetDevice() override;

private:
    ID3DXSprite* sprite;
    D3DXVECTOR2* scale;
    D3DXVECTOR2* translation;
    int frameCount;
    int frame;
    float duration;
    float elapsed;
    float timePerFrame;
    bool stopped;
    FrameList* frames;
    int offsetX;
    int offsetY;
    int alpha;
    int fadeStartAlpha;
    bool fading;
    float fadeRate;
    int red;
    int green;
    int blue;
};
