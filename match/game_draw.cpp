// One frame of the match: the map view that follows the local figure, the players' status panels
// down the left edge, and the notices of a joining machine.
#include "framework/game_dx.h"
#include "framework/globals.h"
#include "game.h"
#include "platform/d3d8/d3dx8.h"
#include "world/character.h"
#include "world/effect.h"
#include "world/entity.h"
#include "world/map.h"

namespace {

// A notice in white with the framework's font; none while the framework holds no font.
void drawNotice(const char* text, int top) {
    ID3DXFont* font = gameDX->getFont();
    if (!font) return;
    RECT where{20, top, 200, 200};
    font->DrawTextA(text, -1, &where, DT_NOCLIP, D3DCOLOR{0xFFFFFFFF});
}

constexpr float panelSpacing = 50.0f;

}  // namespace

void Game::draw() {
    if (!characters.empty()) {
        if (!inGame) {
            drawNotice("Connected and waiting for current game to end", 40);
        } else {
            for (const auto& entity : entities) map->queueDrawable(entity.get());
            for (const auto& effect : effects) map->queueDrawable(effect.get());
            map->drawSplitScreen(800, 600, 0);
            map->clearQueuedDrawables();
            for (std::size_t i = 0; i < playerIds.size(); ++i) {
                Character* figure = getCharacter(static_cast<int>(playerIds[i]));
                if (!figure) continue;
                const float point[2] = {0.0f, panelSpacing * static_cast<float>(i)};
                figure->drawHud(point);
            }
        }
    }
    if (tryingToConnect) drawNotice("Trying to connect to server - waiting for response", 60);
}
