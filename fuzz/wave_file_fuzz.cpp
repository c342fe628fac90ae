// libFuzzer entry point for the game's wave reader over the mmio layer: any bytes are either read
// into a format block and a data block that hold what their sizes say, or refused with a code, with
// nothing left allocated either way.
#include <cstddef>
#include <cstdint>

#include "input_file.h"
#include "sound/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    UINT dataSize = 0;
    WAVEFORMATEX* format = nullptr;
    BYTE* samples = nullptr;
    const int code =
        loadWaveFile(fuzzing::writeInputFile(data, size).c_str(), &dataSize, &format, &samples);
    if (code != waveOk) {
        if (format != nullptr || samples != nullptr || dataSize != 0) __builtin_trap();
        return 0;
    }
    if (dataSize > size || (dataSize != 0) != (samples != nullptr)) __builtin_trap();
    // Every byte of both blocks is readable: the sanitizer checks these reads.
    volatile BYTE sink = 0;
    for (UINT i = 0; i < dataSize; ++i) sink = sink ^ samples[i];
    const auto* formatBytes = reinterpret_cast<const BYTE*>(format);
    for (std::size_t i = 0; i < sizeof(WAVEFORMATEX) + format->cbSize; ++i) {
        sink = sink ^ formatBytes[i];
    }
    VirtualFree(samples, 0, MEM_RELEASE);
    VirtualFree(format, 0, MEM_RELEASE);
    return 0;
}
