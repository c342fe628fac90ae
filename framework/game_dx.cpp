/*
 * Owns the Direct3D 8 interface, its device and the shared font, plus the DirectInput 8 interface.
 * The init calls create them, and they are released in reverse order of dependency.
 * fillPresentParameters describes either a window of the client size or an 800 by 600 full screen,
 * and both device creation and resetDevice use it for the main window's current mode. During a
 * reset the font is dropped, and each registered listener is called before and after the device's
 * Reset, so objects holding device resources can let them go and rebuild them.
 */
#include "game_dx.h"

#include <algorithm>

#include "game_window.h"
#include "globals.h"
#include "tez_exception.h"

namespace {

// Sets the pointer to null after releasing, so a second call on the same field does nothing.
template <typename T>
void release(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace

GameDX::GameDX()
    : presentParameters{},
      direct3D(nullptr),
      device(nullptr),
      font(nullptr),
      directInput(nullptr) {}

GameDX::~GameDX() {
    releaseDirect3D();
    releaseDirectInput();
}

HRESULT GameDX::initDirect3D() {
    direct3D = Direct3DCreate8(D3D_SDK_VERSION);
    if (direct3D == nullptr) {
        throw TezException("GameDX: Could not create Direct3D Interface");
    }
    // The display mode read here comes from the interface, so the interface must exist first; if
    // this step fails, the interface stays held until releaseDirect3D.
    HRESULT result = fillPresentParameters(gameWindow->isWindowed() == 1);
    if (FAILED(result)) {
        return result;
    }
    // The first kind of vertex processing that the machine offers.
    const DWORD vertexProcessing[] = {D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      D3DCREATE_MIXED_VERTEXPROCESSING,
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING};
    bool created = false;
    for (DWORD flags : vertexProcessing) {
        if (SUCCEEDED(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL,
                                             gameWindow->getHwnd(), flags, &presentParameters,
                                             &device))) {
            created = true;
            break;
        }
    }
    if (!created) {
        throw TezException("GameDX: Could not create Direct3D Device");
    }
    // One empty frame, so that the window shows black at once.
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);

    result = D3DXCreateFont(device, GetStockObject(DEVICE_DEFAULT_FONT), &font);
    return FAILED(result) ? result : S_OK;
}

HRESULT GameDX::initDirectInput() {
    return DirectInput8Create(gameWindow->getHInstance(), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                              reinterpret_cast<LPVOID*>(&directInput), nullptr);
}

HRESULT GameDX::fillPresentParameters(bool windowed) {
    D3DDISPLAYMODE mode;
    HRESULT result = direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    if (FAILED(result)) {
        return result;
    }
    presentParameters = D3DPRESENT_PARAMETERS{};
    presentParameters.BackBufferWidth = windowed ? clientWidth : 800;
    presentParameters.BackBufferHeight = windowed ? clientHeight : 600;
    // A window takes the desktop's current format; full screen asks for 8 bits per ARGB channel at
    // 60 Hz, presenting once per refresh.
    presentParameters.BackBufferFormat = windowed ? mode.Format : D3DFMT_A8R8G8B8;
    presentParameters.BackBufferCount = 1;
    presentParameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParameters.hDeviceWindow = gameWindow->getHwnd();
    presentParameters.Windowed = windowed ? TRUE : FALSE;
    presentParameters.EnableAutoDepthStencil = FALSE;
    presentParameters.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    presentParameters.FullScreen_RefreshRateInHz = windowed ? 0 : 60;
    presentParameters.FullScreen_PresentationInterval =
        windowed ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_ONE;
    return S_OK;
}

HRESULT GameDX::resetDevice() {
    HRESULT result = fillPresentParameters(gameWindow->isWindowed() == 1);
    if (FAILED(result)) {
        return result;
    }
    // The font is released and the listeners called before Reset, since Reset fails while
    // device-dependent resources remain.
    release(font);
    notifyLostDevice();
    result = device->Reset(&presentParameters);
    if (FAILED(result)) {
        return result;
    }
    // A reset discards the device state.
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    notifyResetDevice();
    result = D3DXCreateFont(device, GetStockObject(DEVICE_DEFAULT_FONT), &font);
    return FAILED(result) ? result : S_OK;
}

void GameDX::notifyLostDevice() {
    for (GameDXListener* listener : listeners) {
        listener->onLostDevice();
    }
}

void GameDX::notifyResetDevice() {
    for (GameDXListener* listener : listeners) {
        listener->onResetDevice();
    }
}

void GameDX::addListener(GameDXListener* listener) {
    // A pointer is held at most once, so each listener hears each notification once, and
    // removeListener needs to erase only one match.
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void GameDX::removeListener(GameDXListener* listener) {
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) {
        listeners.erase(found);
    }
}

// Returns a reference to the field, so callers read the field itself, including the null left by
// releaseDirect3D.
IDirect3DDevice8*& GameDX::getDevice() {
    return device;
}

ID3DXFont*& GameDX::getFont() {
    return font;
}

IDirectInput8*& GameDX::getDirectInput() {
    return directInput;
}

void GameDX::releaseDirect3D() {
    // The font and the device go before the interface that created them.
    release(font);
    release(device);
    release(direct3D);
}

void GameDX::releaseDirectInput() {
    release(directInput);
}
