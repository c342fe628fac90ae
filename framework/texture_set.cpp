#include "texture_set.h"

#include "d3dx8.h"

TextureSet::TextureSet(std::string folder, std::string extension, IDirect3DDevice8* device) {
    for (int n = 0;; ++n) {
        std::string path = folder + "/" + std::to_string(n) + "." + extension;
        IDirect3DTexture8* texture = nullptr;
        if (FAILED(D3DXCreateTextureFromFileA(device, path.c_str(), &texture))) {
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
