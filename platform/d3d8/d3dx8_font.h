// The D3DX text font: DejaVu Sans Mono at 13 pixels, drawn into the device's back buffer.
#pragma once

#include "d3d8.h"

// DrawTextA formats: the text is neither clipped nor wrapped, its first line's top-left corner
// at the rectangle's top-left corner.
constexpr DWORD DT_NOCLIP = 0x00000100;

class ID3DXFont {
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    // Blends the text (count bytes, or up to its terminating zero when count is -1) in the colour
    // into the back buffer; the rectangle is in back-buffer pixels and may have no height. Each
    // '\n' starts another line. Only DT_NOCLIP is supported; another format draws nothing.
    // Answers the height of the text, 0 when nothing was drawn.
    virtual int DrawTextA(LPCSTR text, int count, RECT* rect, DWORD format, D3DCOLOR colour) = 0;

protected:
    virtual ~ID3DXFont() = default;
};

// The font does not depend on `font` (the game passes the stock DEVICE_DEFAULT_FONT). Fails with
// E_FAIL, the reason written to standard error, when the font file cannot be read.
HRESULT D3DXCreateFont(IDirect3DDevice8* device, HFONT font, ID3DXFont** result);
