/*
 * Sets up each test's device. SetUp makes a kWidth x kHeight window and a windowed device with
 * hardware vertex processing on it. TearDown releases the textures made through makeTexture, then
 * the device, the interface and the window. The read helpers lock the back buffer, which
 * windowedParameters makes lockable, and copy it row by row by the lock's pitch. The free
 * functions also serve tests that build their own windows and devices.
 */
#include "device_fixture.h"

#include <cstring>

namespace d3d8test {

HWND createTestWindow(int width, int height) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "d3d8 test";
    RegisterClassExA(&windowClass);  // fails harmlessly when an earlier test registered it
    return CreateWindowExA(0, "d3d8 test", "d3d8 test", WS_OVERLAPPEDWINDOW, 0, 0, width, height,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// One lockable X8R8G8B8 back buffer, discarded on Present, without multisampling; tests change
// single fields of this for their cases.
D3DPRESENT_PARAMETERS windowedParameters(HWND window, UINT width, UINT height) {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.MultiSampleType = D3DMULTISAMPLE_NONE;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = TRUE;
    p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    return p;
}

void DeviceFixture::SetUp() {
    window_ = createTestWindow(kWidth, kHeight);
    // A failing ASSERT ends SetUp early; TearDown's null checks still release only what was made.
    ASSERT_NE(window_, nullptr);
    direct3D_ = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(direct3D_, nullptr);
    D3DPRESENT_PARAMETERS p = windowedParameters(window_, kWidth, kHeight);
    ASSERT_EQ(direct3D_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_,
                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device_),
              S_OK);
}

void DeviceFixture::TearDown() {
    for (IDirect3DTexture8* texture : textures_) texture->Release();
    if (device_ != nullptr) device_->Release();
    if (direct3D_ != nullptr) direct3D_->Release();
    if (window_ != nullptr) DestroyWindow(window_);
}

// texels must hold width * height values. Each row is written at its pitch offset in the locked
// level.
IDirect3DTexture8* DeviceFixture::makeTexture(int width, int height,
                                              const std::vector<std::uint32_t>& texels) {
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(
        device_->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
        S_OK);
    // The EXPECT above has already recorded the failure; callers get null.
    if (texture == nullptr) return nullptr;
    // Kept so that TearDown releases it; callers must not release it themselves.
    textures_.push_back(texture);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<char*>(locked.pBits) + y * locked.Pitch, &texels[y * width],
                    width * 4);
    }
    EXPECT_EQ(texture->UnlockRect(0), S_OK);
    return texture;
}

std::uint32_t DeviceFixture::pixelAt(int x, int y) {
    IDirect3DSurface8* backBuffer = nullptr;
    EXPECT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), S_OK);
    if (backBuffer == nullptr) return 0;
    // Locking only the one-pixel rectangle makes pBits point straight at (x, y). A pixel outside
    // the back buffer makes the lock fail, and the helper answers 0 with a recorded failure.
    const RECT one{x, y, x + 1, y + 1};
    D3DLOCKED_RECT locked;
    std::uint32_t value = 0;
    if (backBuffer->LockRect(&locked, &one, 0) == S_OK) {
        std::memcpy(&value, locked.pBits, 4);
        backBuffer->UnlockRect();
    } else {
        ADD_FAILURE() << "pixel " << x << "," << y << " outside the back buffer";
    }
    backBuffer->Release();
    return value;
}

std::vector<std::uint32_t> DeviceFixture::backBufferPixels() {
    // Zero-filled, so a missing back buffer still yields kWidth * kHeight values.
    std::vector<std::uint32_t> pixels(kWidth * kHeight);
    IDirect3DSurface8* backBuffer = nullptr;
    EXPECT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), S_OK);
    if (backBuffer == nullptr) return pixels;
    D3DLOCKED_RECT locked;
    EXPECT_EQ(backBuffer->LockRect(&locked, nullptr, 0), S_OK);
    for (UINT y = 0; y < kHeight; ++y) {
        std::memcpy(&pixels[y * kWidth], static_cast<char*>(locked.pBits) + y * locked.Pitch,
                    kWidth * 4);
    }
    backBuffer->UnlockRect();
    backBuffer->Release();
    return pixels;
}

void DeviceFixture::clearTo(D3DCOLOR colour) {
    // A failing ASSERT here only returns from clearTo; the calling test carries on.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 0.0f, 0), S_OK);
}

// For example, texel (1, 2) of coordinateTexels(4, 4) is 0xFF000000 | 1 << 8 | 2 = 0xFF000102.
std::vector<std::uint32_t> coordinateTexels(int width, int height) {
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) texels[y * width + x] = coordinateTexel(x, y);
    }
    return texels;
}

}  // namespace d3d8test
