// The D3DX sprite, drawn through the device's sprite quad.
#include "d3dx8_sprite.h"
#include "device.h"
#include "ref_counted.h"

namespace {

// begun_ only stops Begin or End from being called twice in a row.
class Sprite final : public RefCounted<ID3DXSprite> {
public:
    // The sprite holds a reference on the device, released in its destructor, so the device lives
    // at least as long as the sprite.
    explicit Sprite(Device* device) : device_(device) { device_->AddRef(); }

    HRESULT Begin() override {
        if (begun_) return D3DERR_INVALIDCALL;
        begun_ = true;
        return S_OK;
    }

    HRESULT Draw(IDirect3DTexture8* texture, const RECT* sourceRect, const D3DXVECTOR2* scaling,
                 const D3DXVECTOR2*, float rotation, const D3DXVECTOR2* translation,
                 D3DCOLOR colour) override {
        // Only this module's textures are accepted and any rotation is refused; the unnamed centre
        // argument is ignored.
        auto* ours = dynamic_cast<Texture*>(texture);
        if (ours == nullptr || rotation != 0.0f) return D3DERR_INVALIDCALL;
        const int width = ours->pixels().width();
        const int height = ours->pixels().height();
        const RECT source = sourceRect != nullptr ? *sourceRect : RECT{0, 0, width, height};
        // The source must be non-empty and lie inside the texture. In a 64x32 texture, {0,0,64,33}
        // is refused because bottom passes the height.
        if (source.left < 0 || source.top < 0 || source.left >= source.right ||
            source.top >= source.bottom || source.right > width || source.bottom > height) {
            return D3DERR_INVALIDCALL;
        }
        const D3DXVECTOR2 scale = scaling != nullptr ? *scaling : D3DXVECTOR2(1.0f, 1.0f);
        const D3DXVECTOR2 offset = translation != nullptr ? *translation : D3DXVECTOR2();
        D3DVIEWPORT8 viewport;
        device_->GetViewport(&viewport);
        // The quad starts half a pixel up and left of the translation, so that at scale 1 and
        // whole-pixel positions every texel centre falls on a pixel centre.
        const float left = static_cast<float>(viewport.X) + offset.x - 0.5f;
        const float top = static_cast<float>(viewport.Y) + offset.y - 0.5f;
        // With viewport X 0, offset x 10, a 16-texel-wide source and scale 2, left is 9.5 and
        // right is 41.5, covering pixel centres 10 to 41.
        const float right = left + static_cast<float>(source.right - source.left) * scale.x;
        const float bottom = top + static_cast<float>(source.bottom - source.top) * scale.y;
        // Texture coordinates are the source edges divided by the texture size. Source left 16 in
        // a 64-wide texture gives u0 0.25.
        const float u0 = static_cast<float>(source.left) / width;
        const float u1 = static_cast<float>(source.right) / width;
        const float v0 = static_cast<float>(source.top) / height;
        const float v1 = static_cast<float>(source.bottom) / height;
        // Corners run top-left, top-right, bottom-left, bottom-right, each tinted with the same
        // colour.
        const RasterVertex quad[4] = {{left, top, u0, v0, colour},
                                      {right, top, u1, v0, colour},
                                      {left, bottom, u0, v1, colour},
                                      {right, bottom, u1, v1, colour}};
        device_->drawSpriteQuad(*ours, quad);
        return S_OK;
    }

    HRESULT End() override {
        if (!begun_) return D3DERR_INVALIDCALL;
        begun_ = false;
        return S_OK;
    }

    // The sprite holds nothing tied to the device, so loss and reset need no work.
    HRESULT OnLostDevice() override { return S_OK; }
    HRESULT OnResetDevice() override { return S_OK; }

protected:
    ~Sprite() override { device_->Release(); }

private:
    Device* device_;
    bool begun_ = false;
};

}  // namespace

HRESULT D3DXCreateSprite(IDirect3DDevice8* device, ID3DXSprite** sprite) {
    if (sprite == nullptr) return D3DERR_INVALIDCALL;
    *sprite = nullptr;
    auto* ours = dynamic_cast<Device*>(device);
    if (ours == nullptr) return D3DERR_INVALIDCALL;
    *sprite = new Sprite(ours);
    return S_OK;
}
