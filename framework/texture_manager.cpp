/*
 * Loads the sprites' frames into one FrameList per animation and hands out pointers to those
 * lists. The constructor runs load, which walks the groups table in order. For each file, load
 * expands the group's pattern, checks that the file opens, creates the texture on gameDX's device
 * and appends it to the list that the group's member pointer names. gameDX must therefore hold a
 * device before construction. The first failure throws TezException with the group's message; the
 * constructor then releases the frames loaded so far and rethrows. After a successful
 * construction, each list holds exactly its group's frame count.
 */
#include "texture_manager.h"

#include <cstdio>

#include "game_dx.h"
#include "globals.h"
#include "platform/d3d8/d3dx8.h"
#include "tez_exception.h"
#include "working_directory_hint.h"

// One frame group: its files (numbered 0 to frames - 1 where the pattern has "%d"), the message
// when one of them fails, and the list that receives it.
struct TextureManager::Group {
    // A printf pattern. A pattern without "%d" names a single file, and the frame number passed to
    // snprintf then goes unused.
    const char* pattern;
    // The number of files: 12 per body, face, bomb or feet direction, 7 for the explosion, 5 for
    // the arrow and 1 for each icon.
    int frames;
    const char* message;
    // A pointer to a member, so that one loop in load and one in releaseAll serve every group.
    FrameList TextureManager::*list;
};

// In load order.
const TextureManager::Group TextureManager::groups[] = {
    {"grfx/BodySuit/DownRight%d.dds", 12, "Error creating tezman downRight textures",
     &TextureManager::bodyDownRight},
    {"grfx/Face/DownRightFace%d.dds", 12, "Error creating tezman downrightface textures",
     &TextureManager::faceDownRight},
    {"grfx/BodySuit/DownLeft%d.dds", 12, "Error creating tezman DownLeft textures",
     &TextureManager::bodyDownLeft},
    {"grfx/Face/DownLeftFace%d.dds", 12, "Error creating tezman downleftface textures",
     &TextureManager::faceDownLeft},
    {"grfx/BodySuit/UpLeft%d.dds", 12, "Error creating tezman upleft textures",
     &TextureManager::bodyUpLeft},
    {"grfx/Face/UpLeftFace%d.dds", 12, "Error creating tezman upleftface textures",
     &TextureManager::faceUpLeft},
    {"grfx/BodySuit/UpRight%d.dds", 12, "Error creating tezman upright textures",
     &TextureManager::bodyUpRight},
    {"grfx/Face/UpRightFace%d.dds", 12, "Error creating tezman uprightface textures",
     &TextureManager::faceUpRight},
    {"grfx/Bomb/BDL%d.dds", 12, "Error creating Bomb DownLeft textures",
     &TextureManager::bombDownLeft},
    {"grfx/Bomb/BDR%d.dds", 12, "Error creating Bomb DownRight textures",
     &TextureManager::bombDownRight},
    {"grfx/Bomb/BUR%d.dds", 12, "Error creating Bomb UpRight textures",
     &TextureManager::bombUpRight},
    {"grfx/Bomb/BUL%d.dds", 12, "Error creating Bomb UpLeft textures", &TextureManager::bombUpLeft},
    {"grfx/BombFeet/FDL%d.dds", 12, "Error creating BombFeet DownLeft textures",
     &TextureManager::feetDownLeft},
    {"grfx/BombFeet/FDR%d.dds", 12, "Error creating BombFeet DownRight textures",
     &TextureManager::feetDownRight},
    {"grfx/BombFeet/FUR%d.dds", 12, "Error creating BombFeet UpRight textures",
     &TextureManager::feetUpRight},
    {"grfx/BombFeet/FUL%d.dds", 12, "Error creating BombFeet UpLeft textures",
     &TextureManager::feetUpLeft},
    {"grfx/Explosion/Exp%d.dds", 7, "Error creating Explosion textures",
     &TextureManager::explosion},
    {"grfx/PowerUps/HP.dds", 1, "Error creating Hit Point Powerup texture",
     &TextureManager::hitPointIcon},
    {"grfx/PowerUps/HB.dds", 1, "Error creating Homing Bomb PowerUp texture",
     &TextureManager::homingBombIcon},
    {"grfx/PowerUps/Bomb.dds", 1, "Error creating Max Bombs PowerUp texture",
     &TextureManager::maxBombsIcon},
    {"grfx/PowerUps/Power.dds", 1, "Error creating Increase Power PowerUp texture",
     &TextureManager::powerIcon},
    {"grfx/PowerUps/Radius.dds", 1, "Error creating Blast Radius PowerUp texture",
     &TextureManager::blastRadiusIcon},
    {"grfx/PowerUps/Speed.dds", 1, "Error creating Speed PowerUp texture",
     &TextureManager::speedIcon},
    {"grfx/PowerUps/Size.dds", 1, "Error creating Size PowerUp texture", &TextureManager::sizeIcon},
    {"grfx/HomingArrow/Arrow%d.dds", 5, "Error creating Homing Arrow texture",
     &TextureManager::homingArrow},
};

// texture starts null; load writes each new texture there before appending it.
TextureManager::TextureManager() : texture(nullptr) {
    try {
        load();
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        releaseAll();
        throw;
    }
}

TextureManager::~TextureManager() {
    releaseAll();
}

// This only ever returns true, because every failure throws. Calling it again on a loaded manager
// appends a second copy of every frame.
bool TextureManager::load() {
    IDirect3DDevice8* device = gameDX->getDevice();
    for (const Group& group : groups) {
        // Selects this object's list through the group's member pointer.
        FrameList& list = this->*group.list;
        for (int i = 0; i < group.frames; ++i) {
            char path[64];
            // For example, the pattern "grfx/Bomb/BDL%d.dds" with i 3 gives "grfx/Bomb/BDL3.dds".
            std::snprintf(path, sizeof path, group.pattern, i);
            // A missing (or unreadable) file is named with the reason and where the game looked
            // for it; why a file that opens does not load, the image loader says.
            std::FILE* file = std::fopen(path, "rb");
            if (file == nullptr) {
                std::fprintf(stderr, "TextureManager::load: \"%s\": %s\n", path,
                             cannotBeOpened(path).c_str());
                throw TezException(group.message);
            }
            std::fclose(file);
            // A texture that fails to create is never appended, so releaseAll never sees it.
            if (FAILED(D3DXCreateTextureFromFileA(device, path, &texture))) {
                throw TezException(group.message);
            }
            // The list takes over the reference that the loader returned; releaseAll gives it
            // back.
            list.push_back(texture);
        }
    }
    return true;
}

// Runs both after a failed construction and at destruction.
void TextureManager::releaseAll() {
    for (const Group& group : groups) {
        FrameList& list = this->*group.list;
        for (IDirect3DTexture8* frame : list) {
            frame->Release();
        }
        // The lists are emptied, so a later call releases nothing twice.
        list.clear();
    }
}

// A plain switch on the direction code. For example, getBombFrames(2) gives &bombDownRight, while
// 4 or -1 gives null, which callers must check before use.
FrameList* TextureManager::byDirection(FrameList* upLeft, FrameList* upRight, FrameList* downRight,
                                       FrameList* downLeft, int direction) {
    switch (direction) {
        case 0:
            return upLeft;
        case 1:
            return upRight;
        case 2:
            return downRight;
        case 3:
            return downLeft;
        default:
            return nullptr;
    }
}

// face chooses between the face lists and the body suit lists; both sets share the same direction
// codes.
FrameList* TextureManager::getCharacterFrames(int direction, bool face) {
    if (face) {
        return byDirection(&faceUpLeft, &faceUpRight, &faceDownRight, &faceDownLeft, direction);
    }
    return byDirection(&bodyUpLeft, &bodyUpRight, &bodyDownRight, &bodyDownLeft, direction);
}

FrameList* TextureManager::getBombFrames(int direction) {
    return byDirection(&bombUpLeft, &bombUpRight, &bombDownRight, &bombDownLeft, direction);
}

FrameList* TextureManager::getBombFeetFrames(int direction) {
    return byDirection(&feetUpLeft, &feetUpRight, &feetDownRight, &feetDownLeft, direction);
}

// These getters return the manager's own lists, which stay valid until it is destroyed. Each icon
// list holds exactly one texture.
FrameList* TextureManager::getExplosionFrames() {
    return &explosion;
}

FrameList* TextureManager::getHitPointIcon() {
    return &hitPointIcon;
}

FrameList* TextureManager::getHomingBombIcon() {
    return &homingBombIcon;
}

FrameList* TextureManager::getMaxBombsIcon() {
    return &maxBombsIcon;
}

FrameList* TextureManager::getPowerIcon() {
    return &powerIcon;
}

FrameList* TextureManager::getBlastRadiusIcon() {
    return &blastRadiusIcon;
}

FrameList* TextureManager::getSpeedIcon() {
    return &speedIcon;
}

FrameList* TextureManager::getSizeIcon() {
    return &sizeIcon;
}

FrameList* TextureManager::getHomingArrowFrames() {
    return &homingArrow;
}
