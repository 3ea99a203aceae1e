// Builds WAV files in memory for the audio tests: PCM or float samples with a plain RIFF header.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace audio_test {

// Turns float samples into the bytes of a complete WAV file, so a test needs no file on disk.
// MakeWav encodes the samples into a separate buffer first, because two size fields in the header
// depend on its length, then writes the header and appends the buffer. The Put helpers append
// little-endian values to the vector they are given, so the order of the calls is the layout of
// the file.
enum class WavFormat { U8, S16, S24, S32, F32 };

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
// Copies exactly four characters without a terminator, so a shorter tag must be padded, as "fmt "
// is with its space.
inline void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// `samples` are interleaved, -1..1.
inline std::vector<uint8_t> MakeWav(WavFormat format, int channels, int rate, const std::vector<float>& samples) {
    const int bits = format == WavFormat::U8 ? 8 : format == WavFormat::S16 ? 16 : format == WavFormat::S24 ? 24 : 32;
    const uint32_t bytesPer = static_cast<uint32_t>(bits / 8);
    std::vector<uint8_t> data;
    for (float s : samples) {
        switch (format) {
            // 8-bit WAV samples are unsigned with silence at 128: -1 gives 1, 0 gives 128 and 1
            // gives 255.
            case WavFormat::U8: data.push_back(static_cast<uint8_t>(128 + static_cast<int>(s * 127))); break;
            case WavFormat::S16: Put16(data, static_cast<uint32_t>(static_cast<int32_t>(s * 32767))); break;
            case WavFormat::S24: {
                // Going through int32_t keeps the two's complement bits of negative samples; -1
                // becomes 0xFF800001, stored as 01 00 80.
                const auto v = static_cast<uint32_t>(static_cast<int32_t>(s * 8388607));
                data.push_back(static_cast<uint8_t>(v & 0xff));
                data.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
                data.push_back(static_cast<uint8_t>((v >> 16) & 0xff));
                break;
            }
            // The double constant matters: as a float it would round up to 2147483648, which
            // int32_t cannot hold.
            case WavFormat::S32: Put32(data, static_cast<uint32_t>(static_cast<int32_t>(s * 2147483647.0))); break;
            case WavFormat::F32: {
                uint32_t v;
                std::memcpy(&v, &s, 4);
                Put32(data, v);
                break;
            }
        }
    }
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, so the 44 header bytes count as 36.
    Put32(out, static_cast<uint32_t>(36 + data.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    // Format tag 3 means IEEE float and 1 means integer PCM.
    Put16(out, format == WavFormat::F32 ? 3 : 1);
    Put16(out, static_cast<uint32_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate) * channels * bytesPer);
    Put16(out, static_cast<uint32_t>(channels) * bytesPer);
    Put16(out, static_cast<uint32_t>(bits));
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A mono 16-bit clip of `frames` frames of silence.
inline std::vector<uint8_t> SilentWav(int frames, int rate) {
    // Mono means one sample per frame; 100 frames give 200 data bytes.
    return MakeWav(WavFormat::S16, 1, rate, std::vector<float>(static_cast<size_t>(frames), 0.0f));
}

}  // namespace audio_test
