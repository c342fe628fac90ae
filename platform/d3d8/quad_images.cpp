#include "quad_images.h"

#include <cstring>
#include <utility>

std::size_t QuadImageKeyHash::operator()(const QuadImageKey& key) const {
    // FNV-1a over the fields, one 32-bit word at a time.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    auto mix = [&hash](std::uint64_t word) {
        hash ^= word;
        hash *= 0x100000001B3ull;
    };
    mix(key.contents);
    mix(std::uint64_t(std::uint32_t(key.textureWidth)) << 32 | std::uint32_t(key.textureHeight));
    mix(std::uint64_t(key.magFilter) | std::uint64_t(key.minFilter) << 8 |
        std::uint64_t(key.address) << 16 | std::uint64_t(key.cullCounterClockwise) << 24);
    for (int i = 0; i < 4; ++i) {
        mix(std::uint64_t(std::uint32_t(key.x[i])) << 32 | std::uint32_t(key.y[i]));
        mix(std::uint64_t(key.u[i]) << 32 | key.v[i]);
        mix(key.diffuse[i]);
    }
    return static_cast<std::size_t>(hash);
}

std::size_t QuadImages::bytesOf(int width, int height) {
    return sizeof(QuadImage) + std::size_t(height) * sizeof(QuadImage::Span) +
           std::size_t(width) * std::size_t(height) * sizeof(std::uint32_t);
}

const QuadImage* QuadImages::find(const QuadImageKey& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return nullptr;
    found->second.lastBatch = batch_;
    return found->second.image.get();
}

bool QuadImages::roomFor(int width, int height) {
    const std::size_t size = bytesOf(width, height);
    if (bytes_ + size <= kBudgetBytes) return true;
    // Room is made among the images that have not been drawn for a while (those of textures gone
    // or changed, or of a view left); the ones in use stay, and a new one that does not fit
    // beside them is not kept.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastBatch + kUnusedBatches >= batch_) {
            ++it;
            continue;
        }
        bytes_ -= bytesOf(it->second.image->width, it->second.image->height);
        it = entries_.erase(it);
    }
    return bytes_ + size <= kBudgetBytes;
}

const QuadImage* QuadImages::keep(const QuadImageKey& key, QuadImage image) {
    bytes_ += bytesOf(image.width, image.height);
    auto kept = std::make_unique<QuadImage>(std::move(image));
    const QuadImage* at = kept.get();
    entries_.insert_or_assign(key, Entry{std::move(kept), batch_});
    return at;
}

void QuadImages::endBatch() {
    ++batch_;
}
