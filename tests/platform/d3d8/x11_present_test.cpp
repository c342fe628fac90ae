// Present on a real X window (the test runs under a virtual X display): the back buffer appears
// scaled to the window's client area, read back from the screen with ImageMagick's import.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "device_fixture.h"
#include "platform/d3d8/d3d8.h"
#include "platform/win32/win32_sdl.h"

namespace d3d8test {
namespace {

// The colour of one screen pixel as "r,g,b".
std::string screenPixel(int x, int y) {
    const std::string command = "import -silent -window root -crop 1x1+" + std::to_string(x) + "+" +
                                std::to_string(y) + " -depth 8 txt:- 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "";
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    pclose(pipe);
    // "0,0: (255,0,0)  #FF0000  red"
    const auto open = output.find(": (");
    const auto close = output.find(')', open);
    if (open == std::string::npos || close == std::string::npos) return output;
    return output.substr(open + 3, close - open - 3);
}

void pump() {
    MSG msg;
    for (int i = 0; i < 20; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        SDL_Delay(10);
    }
}

TEST(X11Present, ShowsTheBackBufferScaledToTheClientArea) {
    // SDL's video stays up to the end of the process, so that the X libraries it loaded are
    // still mapped when the leak checker names what they keep.
    if (!win32AcquireVideo()) GTEST_SKIP() << "no X display: " << SDL_GetError();
    HWND window = createTestWindow(200, 150);
    if (window == nullptr) GTEST_SKIP() << "no X display: " << SDL_GetError();
    ShowWindow(window, SW_SHOWDEFAULT);
    pump();
    IDirect3D8* direct3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    D3DPRESENT_PARAMETERS p = windowedParameters(window, 100, 75);
    IDirect3DDevice8* device = nullptr;
    ASSERT_EQ(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                     D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              S_OK);
    RECT client{};
    GetClientRect(window, &client);
    int x = 0, y = 0;
    SDL_GetWindowPosition(win32SdlWindow(window), &x, &y);

    for (int frame = 0; frame < 3; ++frame) {
        const D3DVIEWPORT8 left{0, 0, 50, 75, 0.0f, 1.0f}, right{50, 0, 50, 75, 0.0f, 1.0f};
        device->SetViewport(&left);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 0.0f, 0);
        device->SetViewport(&right);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 0.0f, 0);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
        pump();
    }
    EXPECT_EQ(screenPixel(x + client.right / 4, y + client.bottom / 2), "255,0,0");
    EXPECT_EQ(screenPixel(x + client.right * 3 / 4, y + client.bottom / 2), "0,0,255");

    device->Release();
    direct3D->Release();
    DestroyWindow(window);
}

}  // namespace
}  // namespace d3d8test
