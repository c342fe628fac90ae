// Told by GameDX around a device reset: every holder of a D3DX sprite takes part.
#pragma once

class GameDXListener {
public:
    // Before the device is reset.
    virtual void onLostDevice() = 0;
    // After a successful reset.
    virtual void onResetDevice() = 0;

protected:
    // Never deleted through this interface.
    ~GameDXListener() = default;
};
