// Which pixels of a band of rows are already drawn, one bit each: opaque drawing that replaces
// pixels can then be carried out last first, each span only where nothing later has drawn, and
// every pixel is written once with the colour that the last one would have left.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace raster {

class Coverage {
public:
    // Rows top to bottom - 1 of a target width pixels wide, none of them drawn.
    void reset(int top, int bottom, int width) {
        top_ = top;
        words_ = (width + 63) / 64;
        bits_.assign(static_cast<std::size_t>(bottom - top) * std::size_t(words_), 0);
    }

    // Calls draw(from, to) for every run of pixels of row y between left and right - 1 that is not
    // drawn yet, then counts all of them as drawn.
    template <class Draw>
    void drawUncovered(int y, int left, int right, Draw draw) {
        std::uint64_t* row = bits_.data() + std::size_t(y - top_) * std::size_t(words_);
        for (int x = find(row, left, right, false); x < right;) {
            const int end = find(row, x, right, true);
            draw(x, end);
            x = find(row, end, right, false);
        }
        cover(row, left, right);
    }

private:
    // The first pixel from x on (before end) that is drawn or not as asked, or end.
    static int find(const std::uint64_t* row, int x, int end, bool drawn) {
        if (x >= end) return end;
        const std::uint64_t flip = drawn ? 0 : ~std::uint64_t{0};
        int word = x / 64;
        std::uint64_t bits = (row[word] ^ flip) & (~std::uint64_t{0} << (x % 64));
        while (bits == 0) {
            if (++word * 64 >= end) return end;
            bits = row[word] ^ flip;
        }
        return std::min(end, word * 64 + __builtin_ctzll(bits));
    }

    static void cover(std::uint64_t* row, int from, int to) {
        if (from >= to) return;
        const int first = from / 64, last = (to - 1) / 64;
        const std::uint64_t head = ~std::uint64_t{0} << (from % 64);
        const std::uint64_t tail = ~std::uint64_t{0} >> (63 - (to - 1) % 64);
        if (first == last) {
            row[first] |= head & tail;
            return;
        }
        row[first] |= head;
        for (int w = first + 1; w < last; ++w) row[w] = ~std::uint64_t{0};
        row[last] |= tail;
    }

    int top_ = 0;
    int words_ = 0;
    std::vector<std::uint64_t> bits_;
};

}  // namespace raster
