// The subset of Direct3D 8 that the game calls, with Direct3D's names and behaviour, running on a
// software rasterizer of our own. The device draws into an A8R8G8B8 back buffer in memory and
// Present shows it in the SDL window of the device window.
//
// Interfaces are C++ classes with virtual methods. Every object starts with one reference;
// AddRef/Release return the new count and the last Release destroys the object.
#pragma once

#include "platform/win32/win32.h"

using D3DCOLOR = DWORD;

constexpr UINT D3D_SDK_VERSION = 220;
constexpr UINT D3DADAPTER_DEFAULT = 0;

// ---- Results --------------------------------------------------------------------------------

constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);

// ---- Enumerations and flags -----------------------------------------------------------------

enum D3DFORMAT : DWORD {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
};

enum D3DDEVTYPE : DWORD {
    D3DDEVTYPE_HAL = 1,
};

enum D3DMULTISAMPLE_TYPE : DWORD {
    D3DMULTISAMPLE_NONE = 0,
};

enum D3DSWAPEFFECT : DWORD {
    D3DSWAPEFFECT_DISCARD = 1,
};

enum D3DPOOL : DWORD {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
};

enum D3DRESOURCETYPE : DWORD {
    D3DRTYPE_SURFACE = 1,
};

enum D3DBACKBUFFER_TYPE : DWORD {
    D3DBACKBUFFER_TYPE_MONO = 0,
};

enum D3DPRIMITIVETYPE : DWORD {
    D3DPT_TRIANGLESTRIP = 5,
};

enum D3DTEXTURESTAGESTATETYPE : DWORD {
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
};

enum D3DTEXTUREFILTERTYPE : DWORD {
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
};

constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;
constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x00000080;

constexpr DWORD D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x00000001;
constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0x00000000;
constexpr UINT D3DPRESENT_INTERVAL_ONE = 0x00000001;

constexpr DWORD D3DCLEAR_TARGET = 0x00000001;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x00000002;
constexpr DWORD D3DCLEAR_STENCIL = 0x00000004;

// Flexible vertex formats. The device draws pre-transformed vertices: x, y, z, rhw (floats), then
// an optional diffuse colour (D3DCOLOR), then one pair of texture coordinates (floats).
constexpr DWORD D3DFVF_XYZRHW = 0x004;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_TEX1 = 0x100;

// ---- Structures -----------------------------------------------------------------------------

struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT FullScreen_PresentationInterval;
};

struct D3DVIEWPORT8 {
    DWORD X;
    DWORD Y;
    DWORD Width;
    DWORD Height;
    float MinZ;
    float MaxZ;
};

struct D3DRECT {
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
};

struct D3DLOCKED_RECT {
    int Pitch;  // bytes from one row to the next
    void* pBits;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    UINT Width;
    UINT Height;
};

struct RGNDATA;

// ---- Interfaces -----------------------------------------------------------------------------

// A 32-bit surface: the back buffer. Locking gives its pixels as 32-bit values 0xAARRGGBB.
class IDirect3DSurface8 {
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
    // rect null: the whole surface; otherwise it must lie inside the surface. A surface is locked
    // at most once at a time.
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect() = 0;

protected:
    virtual ~IDirect3DSurface8() = default;
};

// An A8R8G8B8 texture with power-of-two sides in the managed pool. It has one level, level 0,
// which is the only one that is sampled.
class IDirect3DTexture8 {
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;

protected:
    virtual ~IDirect3DTexture8() = default;
};

class IDirect3DDevice8 {
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;

    // levels 0 or 1 (either gives the one level), usage 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED;
    // sides are powers of two up to 4096.
    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                  D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) = 0;

    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // Fills the current viewport of the render target. Only D3DCLEAR_TARGET without rectangles.
    virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                          DWORD stencil) = 0;
    // Shows the back buffer scaled to the device window's client area (all arguments null), then
    // leaves the back buffer cleared to opaque black.
    virtual HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                            const RGNDATA* dirtyRegion) = 0;
    // New back buffer and window mode; the device state returns to its defaults. Textures stay.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
    virtual HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type,
                                  IDirect3DSurface8** surface) = 0;

    virtual HRESULT GetViewport(D3DVIEWPORT8* viewport) = 0;
    // The viewport must lie inside the render target.
    virtual HRESULT SetViewport(const D3DVIEWPORT8* viewport) = 0;

    // A vertex format: D3DFVF_XYZRHW | D3DFVF_TEX1 or D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1.
    virtual HRESULT SetVertexShader(DWORD handle) = 0;
    // Stage 0 only; null draws untextured (the texture reads as opaque white).
    virtual HRESULT SetTexture(DWORD stage, IDirect3DTexture8* texture) = 0;
    // Stage 0, D3DTSS_MAGFILTER or D3DTSS_MINFILTER, D3DTEXF_POINT or D3DTEXF_LINEAR.
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                         DWORD value) = 0;
    // D3DPT_TRIANGLESTRIP of count triangles (count + 2 vertices) of the current vertex format.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* vertices,
                                    UINT stride) = 0;
    // Shows or hides the mouse cursor over the device window; answers whether it was shown.
    virtual BOOL ShowCursor(BOOL show) = 0;

protected:
    virtual ~IDirect3DDevice8() = default;
};

class IDirect3D8 {
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    // The desktop's mode: its size, refresh rate and D3DFMT_X8R8G8B8.
    virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
    // Default adapter, D3DDEVTYPE_HAL, exactly one of the three vertex-processing flags; the
    // parameters as the game fills them (one back buffer in A8R8G8B8 or X8R8G8B8, no
    // multisampling, D3DSWAPEFFECT_DISCARD, no depth buffer).
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                                 DWORD behaviourFlags, D3DPRESENT_PARAMETERS* parameters,
                                 IDirect3DDevice8** device) = 0;

protected:
    virtual ~IDirect3D8() = default;
};

// Null when the version is not D3D_SDK_VERSION or no video driver can be had.
IDirect3D8* Direct3DCreate8(UINT sdkVersion);
