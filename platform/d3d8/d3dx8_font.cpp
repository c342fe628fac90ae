/*
 * Draws text for D3DX by locking the device's back buffer and handing its pixels to a
 * fonts::GlyphFont, which renders the glyphs. A Font keeps a reference to its device for its whole
 * life. On each DrawTextA it fetches, locks, unlocks and releases the back buffer, so no surface
 * is held between calls. Creation loads the glyphs from a font file and turns load failures into
 * HRESULTs.
 */
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include "font.h"

namespace {

// Debian's fonts-dejavu-core; a size close to the system's default font.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr int kPixelSize = 13;

}  // namespace

Font::Font(IDirect3DDevice8* device, std::unique_ptr<fonts::GlyphFont> glyphs)
    : device_(device), glyphs_(std::move(glyphs)) {
    // Balanced by the Release in the destructor, so the device stays alive while the font exists.
    device_->AddRef();
}

Font::~Font() {
    device_->Release();
}

int Font::DrawTextA(LPCSTR text, int count, RECT* rect, DWORD format, D3DCOLOR colour) {
    if (!text || !rect || format != DT_NOCLIP) return 0;
    // Any negative count, not only -1, means the text runs to its terminating zero.
    const std::string_view string = count < 0
                                        ? std::string_view(text)
                                        : std::string_view(text, static_cast<std::size_t>(count));

    IDirect3DSurface8* backBuffer = nullptr;
    if (FAILED(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) return 0;
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT locked{};
    int height = 0;
    // If the description or the lock fails, height stays 0 and the call reports that nothing was
    // drawn.
    if (SUCCEEDED(backBuffer->GetDesc(&desc)) &&
        SUCCEEDED(backBuffer->LockRect(&locked, nullptr, 0))) {
        const fonts::PixelSurface surface{locked.pBits, locked.Pitch, static_cast<int>(desc.Width),
                                          static_cast<int>(desc.Height)};
        height = glyphs_->draw(string, rect->left, rect->top, colour, surface);
        backBuffer->UnlockRect();
    }
    backBuffer->Release();
    return height;
}

HRESULT createFontFromFile(IDirect3DDevice8* device, const char* path, int pixelSize,
                           ID3DXFont** result) {
    if (!device || !path || !result) return D3DERR_INVALIDCALL;
    try {
        *result = new Font(device, std::make_unique<fonts::GlyphFont>(path, pixelSize));
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "D3DXCreateFont: %s (Debian package fonts-dejavu-core)\n",
                     error.what());
        return E_FAIL;
    }
}

HRESULT D3DXCreateFont(IDirect3DDevice8* device, HFONT, ID3DXFont** result) {
    return createFontFromFile(device, kFontPath, kPixelSize, result);
}
