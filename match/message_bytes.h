// Little-endian fields written into and read from a message's bytes, one after the other. Both
// know the length of their bytes: the writer never writes past the end, and the reader refuses to
// read past it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4,
              "messages carry floats as IEEE 754 single precision");

class MessageWriter {
public:
    explicit MessageWriter(std::span<std::uint8_t> out) : out(out) {}

    void put(std::uint8_t value) { putBytes(value, 1); }
    void put(std::uint16_t value) { putBytes(value, 2); }
    void put(std::uint32_t value) { putBytes(value, 4); }
    void put(float value) { putBytes(std::bit_cast<std::uint32_t>(value), 4); }

private:
    void putBytes(std::uint32_t value, std::size_t width) {
        for (std::size_t i = 0; i < width && position < out.size(); ++i)
            out[position++] = static_cast<std::uint8_t>(value >> (8 * i));
    }

    std::span<std::uint8_t> out;
    std::size_t position = 0;
};

class MessageReader {
public:
    explicit MessageReader(std::span<const std::uint8_t> in) : in(in) {}

    void get(std::uint8_t& value) { value = static_cast<std::uint8_t>(getBytes(1)); }
    void get(std::uint16_t& value) { value = static_cast<std::uint16_t>(getBytes(2)); }
    void get(std::uint32_t& value) { value = getBytes(4); }
    void get(float& value) { value = std::bit_cast<float>(getBytes(4)); }
    void skip(std::size_t count) {
        if (take(count)) position += count;
    }

    // False once a read or skip reached past the end; such a read gives 0.
    bool whole() const { return !failed; }

private:
    bool take(std::size_t width) {
        if (failed || in.size() - position < width) failed = true;
        return !failed;
    }
    std::uint32_t getBytes(std::size_t width) {
        if (!take(width)) return 0;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value |= static_cast<std::uint32_t>(in[position++]) << (8 * i);
        return value;
    }

    std::span<const std::uint8_t> in;
    std::size_t position = 0;
    bool failed = false;
};
