// Drawing that a device has recorded but not yet carried out: it must be done before the pixels
// it writes are read, or the texels it reads are changed.
#pragma once

class PendingWork {
public:
    virtual void finish() = 0;

protected:
    ~PendingWork() = default;
};
