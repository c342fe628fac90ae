// Texture loading from image files, as D3DX does it: the file type from the content (DDS, BMP,
// PNG or JPEG), each side rounded up to a power of two with the image stretched to fill it,
// A8R8G8B8 in the managed pool.
#pragma once

#include "d3d8.h"

// D3DERR_INVALIDCALL for a null argument; D3DXERR_INVALIDDATA (0x88760B59) when the file is missing
// or is not a readable image; the device's result when it cannot create the texture. Every failure
// but a null argument also writes the file's name and the reason to standard error.
HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice8* device, LPCSTR srcFile,
                                   IDirect3DTexture8** texture);
