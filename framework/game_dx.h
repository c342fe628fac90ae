// The graphics and input roots: the Direct3D interface and the one device, its present
// parameters, the font for all on-screen text, the DirectInput interface, and the listeners
// that take part in a device reset.
#pragma once

#include <vector>

#include "game_dx_listener.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/d3dx8.h"
#include "platform/dinput8/dinput8.h"

class GameDX {
public:
    GameDX();
    GameDX(const GameDX&) = delete;
    GameDX& operator=(const GameDX&) = delete;
    ~GameDX();

    // Creates the interface, the device (for the main window's mode) and the font. Throws
    // TezException when there is no interface or no device; other failures are returned.
    HRESULT initDirect3D();
    HRESULT initDirectInput();
    // Fills the present parameters for a window of the client size or for 800 by 600 full screen.
    HRESULT fillPresentParameters(bool windowed);
    // Rebuilds the device for the main window's current mode. After a failed reset no font exists
    // until the next successful one.
    HRESULT resetDevice();

    void notifyLostDevice();
    void notifyResetDevice();
    void addListener(GameDXListener* listener);
    void removeListener(GameDXListener* listener);

    IDirect3DDevice8*& getDevice();
    ID3DXFont*& getFont();
    IDirectInput8*& getDirectInput();

    void releaseDirect3D();
    void releaseDirectInput();

private:
    D3DPRESENT_PARAMETERS presentParameters;
    IDirect3D8* direct3D;
    IDirect3DDevice8* device;
    ID3DXFont* font;
    IDirectInput8* directInput;
    std::vector<GameDXListener*> listeners;
};
