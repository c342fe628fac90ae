#include "texture_set.h"

#include <cstdio>
#include <filesystem>

#include "platform/d3d8/d3dx8.h"
#include "working_directory_hint.h"

TextureSet::TextureSet(std::string folder, std::string extension, IDirect3DDevice8* device) {
    for (int n = 0;; ++n) {
        std::string path = folder + "/" + std::to_string(n) + "." + extension;
        // The first missing number ends the set: that is how the set's size is found. A set
        // without its first image has none, which the player would only see as blank images.
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            if (n == 0) {
                std::fprintf(stderr, "Texture set \"%s\" has no images: \"%s\" is missing%s\n",
                             folder.c_str(), path.c_str(), workingDirectoryHint(path.c_str()).c_str());
            }
            break;
        }
        IDirect3DTexture8* texture = nullptr;
        if (FAILED(D3DXCreateTextureFromFileA(device, path.c_str(), &texture))) {
            // A file that is there but does not load ends the set as well, which the player
            // would otherwise only see as missing images.
            std::fprintf(stderr, "Texture set \"%s\" ends before \"%s\", which does not load\n",
                         folder.c_str(), path.c_str());
            break;
        }
        textures.push_back(texture);
    }
}

TextureSet::~TextureSet() {
    for (IDirect3DTexture8* texture : textures) {
        texture->Release();
    }
}

IDirect3DTexture8* TextureSet::get(int index) {
    if (index < 0 || index >= static_cast<int>(textures.size())) {
        return nullptr;
    }
    return textures[index];
}
