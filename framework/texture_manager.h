// The store of the sprites' frame groups, loaded from "grfx/" at construction and kept until
// destruction.
#pragma once

#include "frame_list.h"

class TextureManager {
public:
    // Loads every frame group; throws TezException with the group's message at the first file
    // that fails (the textures loaded until then are released).
    TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;
    ~TextureManager();

    bool load();

    // Directions: 0 UpLeft, 1 UpRight, 2 DownRight, 3 DownLeft; any other gives null.
    FrameList* getCharacterFrames(int direction, bool face);
    FrameList* getBombFrames(int direction);
    FrameList* getBombFeetFrames(int direction);
    FrameList* getExplosionFrames();
    FrameList* getHitPointIcon();
    FrameList* getHomingBombIcon();
    FrameList* getMaxBombsIcon();
    FrameList* getPowerIcon();
    FrameList* getBlastRadiusIcon();
    FrameList* getSpeedIcon();
    FrameList* getSizeIcon();
    FrameList* getHomingArrowFrames();

private:
    struct Group;
    static const Group groups[];

    void releaseAll();
    FrameList* byDirection(FrameList* upLeft, FrameList* upRight, FrameList* downRight,
                           FrameList* downLeft, int direction);

    IDirect3DTexture8* texture;
    FrameList bodyUpLeft;
    FrameList bodyUpRight;
    FrameList bodyDownLeft;
    FrameList bodyDownRight;
    FrameList faceUpLeft;
    FrameList faceUpRight;
    FrameList faceDownLeft;
    FrameList faceDownRight;
    FrameList bombDownLeft;
    FrameList bombDownRight;
    FrameList bombUpLeft;
    FrameList bombUpRight;
    FrameList feetDownLeft;
    FrameList feetDownRight;
    FrameList feetUpRight;
    FrameList feetUpLeft;
    FrameList explosion;
    FrameList hitPointIcon;
    FrameList homingBombIcon;
    FrameList maxBombsIcon;
    FrameList powerIcon;
    FrameList blastRadiusIcon;
    FrameList speedIcon;
    FrameList sizeIcon;
    FrameList homingArrow;
};
