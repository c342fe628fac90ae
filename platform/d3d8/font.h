// The D3DX font object: glyphs rendered once, blended into the device's back buffer on draw.
#pragma once

#include <memory>

#include "d3dx8_font.h"
#include "glyph_font.h"
#include "ref_counted.h"

class Font final : public RefCounted<ID3DXFont> {
public:
    // Holds a reference to the device until the font is destroyed.
    Font(IDirect3DDevice8* device, std::unique_ptr<fonts::GlyphFont> glyphs);

    int DrawTextA(LPCSTR text, int count, RECT* rect, DWORD format, D3DCOLOR colour) override;

private:
    ~Font() override;

    IDirect3DDevice8* device_;
    std::unique_ptr<fonts::GlyphFont> glyphs_;
};

// What D3DXCreateFont does, with the font file and the pixel size given.
HRESULT createFontFromFile(IDirect3DDevice8* device, const char* path, int pixelSize,
                           ID3DXFont** result);
