// The D3DX sprite: draws a texture, or a rectangle of it, scaled and placed on the screen.
#pragma once

#include "d3d8.h"

struct D3DXVECTOR2 {
    D3DXVECTOR2() = default;
    D3DXVECTOR2(float x, float y) : x(x), y(y) {}

    float x = 0.0f;
    float y = 0.0f;
};

class ID3DXSprite {
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    // Begin and End bracket a group of draws; a draw outside them works on its own as well.
    virtual HRESULT Begin() = 0;
    // Draws the source rectangle of the texture (null: the whole texture) with its top-left corner
    // at the translation (null: 0, 0), relative to the current viewport, scaled (null: 1, 1),
    // texture x colour, blended over the render target by the source alpha. Sprites are not
    // rotated: the rotation must be 0 (its centre is then of no consequence).
    virtual HRESULT Draw(IDirect3DTexture8* texture, const RECT* sourceRect,
                         const D3DXVECTOR2* scaling, const D3DXVECTOR2* rotationCenter,
                         float rotation, const D3DXVECTOR2* translation, D3DCOLOR colour) = 0;
    virtual HRESULT End() = 0;
    // The sprite holds nothing that a device reset loses; both only keep the D3DX protocol.
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;

protected:
    virtual ~ID3DXSprite() = default;
};

HRESULT D3DXCreateSprite(IDirect3DDevice8* device, ID3DXSprite** sprite);
