// A real device on a real (hidden) window under SDL's dummy video driver, with helpers to make
// textures and read the back buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "vertices.h"

namespace d3d8test {

HWND createTestWindow(int width, int height);

D3DPRESENT_PARAMETERS windowedParameters(HWND window, UINT width, UINT height);

class DeviceFixture : public ::testing::Test {
protected:
    static constexpr UINT kWidth = 160;
    static constexpr UINT kHeight = 160;

    void SetUp() override;
    void TearDown() override;

    // A texture filled row by row from texels (width x height values 0xAARRGGBB).
    IDirect3DTexture8* makeTexture(int width, int height, const std::vector<std::uint32_t>& texels);
    std::uint32_t pixelAt(int x, int y);
    // The whole back buffer, row by row.
    std::vector<std::uint32_t> backBufferPixels();
    void clearTo(D3DCOLOR colour);

    HWND window_ = nullptr;
    IDirect3D8* direct3D_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;
    std::vector<IDirect3DTexture8*> textures_;
};

// Texel (x, y) of a coordinate texture: opaque, x in green, y in blue.
constexpr std::uint32_t coordinateTexel(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(x) << 8 | static_cast<std::uint32_t>(y);
}
std::vector<std::uint32_t> coordinateTexels(int width, int height);

}  // namespace d3d8test
