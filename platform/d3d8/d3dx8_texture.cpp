/*
 * Loads an image file into a new device texture. The file is decoded to 32-bit ARGB and stretched
 * so that each side is a power of two no larger than the device allows. The result is then copied
 * row by row into a locked A8R8G8B8 texture. Every failure after the argument check writes the
 * file and the reason to standard error and returns an HRESULT. A texture that was created but
 * could not be filled is released, so the caller receives one only on success.
 */
#include "d3dx8_texture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "image_decoder.h"
#include "image_stretch.h"

namespace {

constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

// The largest texture side that the device creates.
constexpr std::uint32_t kMaxTextureSide = 4096;

// The game's own message for a failed load names neither the file nor the cause: the loader
// writes both to standard error.
void reportFailure(const std::string& fileAndReason) {
    std::fprintf(stderr, "D3DXCreateTextureFromFileA: %s\n", fileAndReason.c_str());
}

std::string quoted(LPCSTR srcFile) {
    return std::string(1, '"').append(srcFile).append(1, '"');
}

HRESULT fillTexture(IDirect3DTexture8* texture, const imaging::DecodedImage& image) {
    D3DLOCKED_RECT locked{};
    const HRESULT result = texture->LockRect(0, &locked, nullptr, 0);
    if (FAILED(result)) return result;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        // Rows are copied one at a time because the lock's Pitch need not equal the image's width
        // × 4 bytes; a 64-wide image copies 256 bytes into rows that lie Pitch bytes apart.
        std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + std::size_t{y} * locked.Pitch,
                    image.argb.data() + std::size_t{y} * image.width, std::size_t{image.width} * 4);
    }
    return texture->UnlockRect(0);
}

}  // namespace

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice8* device, LPCSTR srcFile,
                                   IDirect3DTexture8** texture) {
    if (!device || !srcFile || !texture) return D3DERR_INVALIDCALL;
    try {
        // Decoding failures arrive as exceptions and are caught below.
        const imaging::DecodedImage image =
            imaging::stretchToPowersOfTwo(imaging::decodeImageFile(srcFile), kMaxTextureSide);
        IDirect3DTexture8* created = nullptr;
        HRESULT result = device->CreateTexture(image.width, image.height, 1, 0, D3DFMT_A8R8G8B8,
                                               D3DPOOL_MANAGED, &created);
        if (FAILED(result)) {
            reportFailure(quoted(srcFile) + ": the device cannot create its texture");
            return result;
        }
        result = fillTexture(created, image);
        if (FAILED(result)) {
            reportFailure(quoted(srcFile) + ": the device cannot fill its texture");
            created->Release();
            return result;
        }
        *texture = created;
        return S_OK;
    } catch (const imaging::ImageDecodeError& error) {
        reportFailure(error.what());  // it names the file
        return D3DXERR_INVALIDDATA;
    } catch (const std::bad_alloc&) {
        reportFailure(quoted(srcFile) + ": out of memory");
        return E_OUTOFMEMORY;
    }
}
