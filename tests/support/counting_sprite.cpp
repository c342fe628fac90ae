/*
 * Every sprite that D3DXCreateSprite makes successfully is handed to its caller as a
 * CountingSprite, which forwards each call to the real sprite and logs lost, reset, release and
 * draw counts in a SpriteRecord. The wrapper appends one record per sprite to spritesMade, in
 * creation order. Records are shared, so a test can still read a record after the sprite's last
 * Release has deleted the wrapper. spriteDraws sums draws over the list as it stands.
 */
#include "counting_sprite.h"

#include "platform/d3d8/d3dx8_sprite.h"

std::vector<std::shared_ptr<SpriteRecord>> spritesMade;

long spriteDraws() {
    long draws = 0;
    for (const auto& record : spritesMade) draws += record->draws;
    return draws;
}

namespace {

// The real sprite behind one that writes the device-reset calls, its release and its draws to its
// record.
class CountingSprite final : public ID3DXSprite {
public:
    // references starts at 1, for the reference the caller receives from the factory.
    CountingSprite(ID3DXSprite* real, std::shared_ptr<SpriteRecord> record)
        : real(real), record(std::move(record)) {}

    DWORD AddRef() override { return ++references; }
    DWORD Release() override {
        const DWORD left = --references;
        if (left == 0) {
            record->calls.push_back("released");
            // On the last release the wrapper logs "released", drops its one hold on the real
            // sprite and deletes itself. The returned count is the local copy taken before the
            // delete.
            real->Release();
            delete this;
        }
        return left;
    }
    HRESULT Begin() override { return real->Begin(); }
    HRESULT Draw(IDirect3DTexture8* texture, const RECT* sourceRect, const D3DXVECTOR2* scaling,
                 const D3DXVECTOR2* rotationCenter, float rotation, const D3DXVECTOR2* translation,
                 D3DCOLOR colour) override {
        // The draw is counted before forwarding, so it counts even if the real sprite's Draw
        // fails.
        ++record->draws;
        return real->Draw(texture, sourceRect, scaling, rotationCenter, rotation, translation,
                          colour);
    }
    HRESULT End() override { return real->End(); }
    HRESULT OnLostDevice() override {
        record->calls.push_back("lost");
        return real->OnLostDevice();
    }
    HRESULT OnResetDevice() override {
        record->calls.push_back("reset");
        return real->OnResetDevice();
    }

private:
    ~CountingSprite() override = default;

    ID3DXSprite* real;
    std::shared_ptr<SpriteRecord> record;
    DWORD references = 1;
};

}  // namespace

// The link wraps D3DXCreateSprite (CMakeLists.txt): its callers get the real sprite behind a
// CountingSprite.
extern "C" HRESULT __real__Z16D3DXCreateSpriteP16IDirect3DDevice8PP11ID3DXSprite(
    IDirect3DDevice8* device, ID3DXSprite** sprite);
// The real factory fills *sprite first. Only on success is the result replaced by a wrapper around
// it; on failure *sprite stays as the real factory left it.
extern "C" HRESULT __wrap__Z16D3DXCreateSpriteP16IDirect3DDevice8PP11ID3DXSprite(
    IDirect3DDevice8* device, ID3DXSprite** sprite) {
    const HRESULT made =
        __real__Z16D3DXCreateSpriteP16IDirect3DDevice8PP11ID3DXSprite(device, sprite);
    if (SUCCEEDED(made)) {
        // The record is pushed before the wrapper is made, so back() is this sprite's record.
        spritesMade.push_back(std::make_shared<SpriteRecord>());
        *sprite = new CountingSprite(*sprite, spritesMade.back());
    }
    return made;
}
