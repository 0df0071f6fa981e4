#pragma once
// A 16-bit mono PCM WAV file in memory: the sound generator writes them, the audio output plays
// synthesised speech through them.
#include <cstdint>
#include <vector>

namespace kl {

inline std::vector<uint8_t> monoWav16(const std::vector<int16_t> &samples, int rate)
{
    std::vector<uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char *t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(t[i]));
    };
    const uint32_t bytes = uint32_t(samples.size() * 2);
    tag("RIFF");
    u32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(uint32_t(rate));
    u32(uint32_t(rate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(bytes);
    for (int16_t s : samples)
        u16(uint16_t(s));
    return out;
}

} // namespace kl
