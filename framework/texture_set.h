// The numbered images of a folder: "<folder>/0.<extension>", 1, 2 ... up to the first number
// that does not load. A file that is there but does not load, and a missing first file, are
// reported on standard error.
#pragma once

#include <string>
#include <vector>

#include "platform/d3d8/d3d8.h"

class TextureSet {
public:
    TextureSet(std::string folder, std::string extension, IDirect3DDevice8* device);
    TextureSet(const TextureSet&) = delete;
    TextureSet& operator=(const TextureSet&) = delete;
    ~TextureSet();

    // The texture of the file with that number; null for a number outside the set.
    IDirect3DTexture8* get(int index);

private:
    std::vector<IDirect3DTexture8*> textures;
};
