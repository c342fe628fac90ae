// The device's life cycle: creation, Clear within the viewport, Present, Reset, textures.
#include <gtest/gtest.h>

#include "device_fixture.h"

namespace d3d8test {
namespace {

// Direct3DCreate8 accepts only D3D_SDK_VERSION, and CreateDevice needs exactly one
// vertex-processing flag.
TEST(Direct3D, CreatesADeviceWithEachVertexProcessingFlagAndRefusesOthers) {
    HWND window = createTestWindow(64, 48);
    ASSERT_NE(window, nullptr);
    IDirect3D8* direct3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION + 1), nullptr);

    D3DDISPLAYMODE mode{};
    ASSERT_EQ(direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), S_OK);
    EXPECT_GT(mode.Width, 0u);
    // The default adapter reports its mode in X8R8G8B8.
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);

    struct Case {
        DWORD flags;
        bool works;
    };
    // Neither no flag nor hardware and software together is accepted; each single flag is.
    const Case cases[] = {
        {D3DCREATE_HARDWARE_VERTEXPROCESSING, true},
        {D3DCREATE_MIXED_VERTEXPROCESSING, true},
        {D3DCREATE_SOFTWARE_VERTEXPROCESSING, true},
        {0, false},
        {D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING, false},
    };
    for (const Case& c : cases) {
        D3DPRESENT_PARAMETERS p = windowedParameters(window, 64, 48);
        IDirect3DDevice8* device = nullptr;
        const HRESULT result = direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                                      c.flags, &p, &device);
        EXPECT_EQ(SUCCEEDED(result), c.works) << "flags " << c.flags;
        EXPECT_EQ(device != nullptr, c.works);
        // The device keeps the interface alive: releasing the interface first is safe.
        if (device != nullptr) {
            // The AddRef and Release pair leaves the count unchanged, so the device's own Release
            // must return 0 as its last reference.
            direct3D->AddRef();
            direct3D->Release();
            EXPECT_EQ(device->Release(), 0u);
        }
    }
    // Once every device is gone, the interface's only remaining reference is this one.
    EXPECT_EQ(direct3D->Release(), 0u);
    DestroyWindow(window);
}

TEST(Direct3D, RefusesParametersItCannotHonour) {
    HWND window = createTestWindow(64, 48);
    IDirect3D8* direct3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    struct Case {
        const char* name;
        void (*change)(D3DPRESENT_PARAMETERS&);
    };
    // Each case spoils one field of otherwise valid parameters, so a refusal can be traced to that
    // field.
    const Case cases[] = {
        {"zero width", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferWidth = 0; }},
        {"huge height", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferHeight = 1u << 20; }},
        {"16-bit format", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferFormat = D3DFORMAT(23); }},
        {"depth buffer", [](D3DPRESENT_PARAMETERS& p) { p.EnableAutoDepthStencil = TRUE; }},
        {"no window", [](D3DPRESENT_PARAMETERS& p) { p.hDeviceWindow = nullptr; }},
    };
    for (const Case& c : cases) {
        D3DPRESENT_PARAMETERS p = windowedParameters(window, 64, 48);
        c.change(p);
        IDirect3DDevice8* device = nullptr;
        // The focus window is null too, so the "no window" case has no window at all. Any failure
        // HRESULT is negative, hence the less-than check.
        EXPECT_LT(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                         D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
                  0)
            << c.name;
        // A refused creation leaves the out pointer null.
        EXPECT_EQ(device, nullptr) << c.name;
    }
    direct3D->Release();
    DestroyWindow(window);
}

using DeviceTest = DeviceFixture;

TEST_F(DeviceTest, ClearFillsTheViewportOnly) {
    clearTo(0xFF112233);
    // The viewport X 10, Y 20, width 30, height 40 covers x 10 to 39 and y 20 to 59. The probes
    // sit on the first and last pixel inside and on one just outside each edge.
    const D3DVIEWPORT8 view{10, 20, 30, 40, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&view), S_OK);
    clearTo(0xFF400000);
    struct Probe {
        int x, y;
        D3DCOLOR expected;
    };
    const Probe probes[] = {
        {10, 20, 0xFF400000}, {39, 59, 0xFF400000}, {9, 20, 0xFF112233},
        {40, 20, 0xFF112233}, {10, 19, 0xFF112233}, {39, 60, 0xFF112233},
    };
    for (const Probe& p : probes) EXPECT_EQ(pixelAt(p.x, p.y), p.expected) << p.x << "," << p.y;

    // 150 + 11 = 161 passes kWidth 160, so this is refused and the viewport set before stays.
    const D3DVIEWPORT8 tooWide{150, 0, 11, 10, 0.0f, 1.0f};
    EXPECT_EQ(device_->SetViewport(&tooWide), D3DERR_INVALIDCALL);
    D3DVIEWPORT8 current{};
    ASSERT_EQ(device_->GetViewport(&current), S_OK);
    EXPECT_EQ(current.X, 10u);
    EXPECT_EQ(current.Width, 30u);
    const D3DRECT rect{0, 0, 1, 1};
    // Clearing a list of rectangles is refused. So is a depth clear, because windowedParameters
    // asks for no depth buffer.
    EXPECT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, 0, 0.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, PresentShowsTheFrameAndLeavesTheBackBufferOpaqueBlack) {
    ASSERT_EQ(device_->BeginScene(), S_OK);
    clearTo(0xFF00FF00);
    // Present is refused between BeginScene and EndScene.
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL)
        << "inside a scene";
    ASSERT_EQ(device_->EndScene(), S_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    // After Present the back buffer reads opaque black, not the green cleared before it.
    EXPECT_EQ(pixelAt(0, 0), 0xFF000000u);
    EXPECT_EQ(pixelAt(kWidth - 1, kHeight - 1), 0xFF000000u);
}

TEST_F(DeviceTest, ResetResizesTheBackBufferRestoresDefaultsAndKeepsTextures) {
    IDirect3DTexture8* texture = makeTexture(2, 2, {1, 2, 3, 4});
    const D3DVIEWPORT8 view{1, 1, 5, 5, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&view), S_OK);
    ASSERT_EQ(device_->SetTexture(0, texture), S_OK);

    D3DPRESENT_PARAMETERS p = windowedParameters(window_, 200, 150);
    // Resizes from 160x160 to 200x150 while a viewport and a texture are set.
    ASSERT_EQ(device_->Reset(&p), S_OK);

    IDirect3DSurface8* backBuffer = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), S_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(backBuffer->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.Width, 200u);
    EXPECT_EQ(desc.Height, 150u);
    backBuffer->Release();
    D3DVIEWPORT8 current{};
    ASSERT_EQ(device_->GetViewport(&current), S_OK);
    // The viewport returns to the whole new back buffer, not the 1, 1, 5, 5 one set before.
    EXPECT_EQ(current.X, 0u);
    EXPECT_EQ(current.Width, 200u);
    EXPECT_EQ(current.Height, 150u);

    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
    const auto* texels = static_cast<const std::uint32_t*>(locked.pBits);
    // The managed texture's contents survive the reset.
    EXPECT_EQ(texels[0], 1u);
    EXPECT_EQ(texels[3], 4u);
    ASSERT_EQ(texture->UnlockRect(0), S_OK);

    // The reset unbound the texture: a textured strip now reads opaque white.
    const float quad[4][6] = {
        {0, 0, 0, 1, 0, 0}, {4, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 0, 1}, {4, 4, 0, 1, 1, 1}};
    ASSERT_EQ(device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1), S_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 24), S_OK);
    // Pixel (1, 1) lies inside the quad.
    EXPECT_EQ(pixelAt(1, 1), 0xFFFFFFFFu);

    D3DPRESENT_PARAMETERS bad = windowedParameters(window_, 0, 150);
    // A failed reset must not disturb what follows; the next reset still works.
    EXPECT_EQ(device_->Reset(&bad), D3DERR_INVALIDCALL);

    // Full screen as the game asks for it, then back to a window; presenting works in both.
    D3DPRESENT_PARAMETERS full = windowedParameters(window_, 800, 600);
    full.BackBufferFormat = D3DFMT_A8R8G8B8;
    full.Windowed = FALSE;
    full.FullScreen_RefreshRateInHz = 60;
    full.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    // Switches to full screen at 800x600 in A8R8G8B8, with a refresh rate and a presentation
    // interval set.
    ASSERT_EQ(device_->Reset(&full), S_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    // Back to the windowed 200x150 parameters.
    ASSERT_EQ(device_->Reset(&p), S_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
    // The texture still holds its texels after the two further resets.
    EXPECT_EQ(static_cast<const std::uint32_t*>(locked.pBits)[3], 4u);
    ASSERT_EQ(texture->UnlockRect(0), S_OK);
}

TEST_F(DeviceTest, TexturesAndSurfacesCheckTheirArguments) {
    struct Case {
        UINT width, height, levels;
        D3DFORMAT format;
        D3DPOOL pool;
        bool works;
    };
    // Only a power-of-two width and height, below 8192 here, with one level or 0 levels, in
    // A8R8G8B8 and the managed pool, is accepted. 48 wide, 8192 wide, 0 wide, two levels, X8R8G8B8
    // and the default pool are each refused.
    const Case cases[] = {
        {64, 32, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, true},
        {1, 4096, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, true},
        {48, 32, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, false},
        {8192, 8, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, false},
        {0, 8, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, false},
        {8, 8, 2, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, false},
        {8, 8, 1, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, false},
        {8, 8, 1, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, false},
    };
    for (const Case& c : cases) {
        IDirect3DTexture8* texture = nullptr;
        const HRESULT result =
            device_->CreateTexture(c.width, c.height, c.levels, 0, c.format, c.pool, &texture);
        EXPECT_EQ(SUCCEEDED(result), c.works) << c.width << "x" << c.height;
        if (texture == nullptr) continue;
        D3DSURFACE_DESC desc{};
        EXPECT_EQ(texture->GetLevelDesc(0, &desc), S_OK);
        EXPECT_EQ(desc.Width, c.width);
        EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
        // Every accepted texture has one level, even when 0 levels were asked for, so level 1 is
        // refused.
        EXPECT_EQ(texture->GetLevelDesc(1, &desc), D3DERR_INVALIDCALL);
        texture->Release();
    }

    IDirect3DTexture8* texture = makeTexture(4, 4, coordinateTexels(4, 4));
    D3DLOCKED_RECT locked;
    const RECT inside{1, 2, 3, 4};
    ASSERT_EQ(texture->LockRect(0, &locked, &inside, 0), S_OK);
    // Pitch is 4 texels of 4 bytes each, and pBits points at the rectangle's top-left texel, (1,
    // 2).
    EXPECT_EQ(locked.Pitch, 16);
    EXPECT_EQ(*static_cast<std::uint32_t*>(locked.pBits), coordinateTexel(1, 2));
    // A second lock while locked is refused, and so is a second unlock.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "locked twice";
    ASSERT_EQ(texture->UnlockRect(0), S_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
    // Refused: right edge 5 past the width of 4, a negative left edge, and an empty rectangle
    // whose left equals its right.
    const RECT outside[] = {{0, 0, 5, 1}, {-1, 0, 1, 1}, {2, 2, 2, 3}};
    for (const RECT& r : outside)
        EXPECT_EQ(texture->LockRect(0, &locked, &r, 0), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace d3d8test
