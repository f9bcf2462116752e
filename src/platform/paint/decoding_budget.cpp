#include "platform/paint/decoding_budget.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace quimbly {
namespace {

/// Encoders' progressive scripts have about ten scans; one per component and bit makes a few dozen at most.
constexpr int kMostScans = 40;
/// Every chunk is checked as it is read, however small.
constexpr int kMostPngChunks = 8192;
/// Compressed text and colour profiles; an ordinary file has one or two.
constexpr int kMostCompressedPngChunks = 8;

constexpr std::string_view kJpegStart = "\xFF\xD8\xFF";
constexpr std::string_view kPngStart = "\x89PNG\r\n\x1A\n";

uint8_t byteAt(std::string_view bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]);
}

uint32_t bigEndian(std::string_view bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value = value << 8 | byteAt(bytes, at + i);
    return value;
}

/// Past the entropy-coded data that follows a scan's header: to the next marker that is not a restart.
size_t skipEntropyData(std::string_view bytes, size_t at) {
    while (at + 1 < bytes.size()) {
        const void* found = std::memchr(bytes.data() + at, 0xFF, bytes.size() - at - 1);
        if (!found) return bytes.size();
        at = static_cast<size_t>(static_cast<const char*>(found) - bytes.data());
        const uint8_t next = byteAt(bytes, at + 1);
        const bool stuffedOrRestart = next == 0 || (next >= 0xD0 && next <= 0xD7);
        if (!stuffedOrRestart) return at;
        at += 2;
    }
    return bytes.size();
}

bool pngWithinBudget(std::string_view bytes) {
    int chunks = 0, compressed = 0;
    for (size_t at = kPngStart.size(); at + 12 <= bytes.size();) {
        const size_t length = bigEndian(bytes, at, 4);
        const std::string_view type = bytes.substr(at + 4, 4);
        if (++chunks > kMostPngChunks) return false;
        if (type == "zTXt" || type == "iTXt" || type == "iCCP") ++compressed;
        if (compressed > kMostCompressedPngChunks) return false;
        if (type == "IEND" || length > bytes.size() - at - 12) break;
        at += 12 + length;
    }
    return true;
}

/// The scans of a JPEG, counted up to one more than `most`.
int jpegScans(std::string_view bytes, int most) {
    int scans = 0;
    for (size_t at = 2; at + 4 <= bytes.size();) {
        if (byteAt(bytes, at) != 0xFF) return scans;
        const uint8_t marker = byteAt(bytes, at + 1);
        if (marker == 0xFF) {  // fill
            ++at;
            continue;
        }
        if (marker == 0xD9) return scans;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const size_t length = bigEndian(bytes, at + 2, 2);
        if (length < 2) return scans;
        at += 2 + length;
        if (marker == 0xDA) {
            if (++scans > most) return scans;
            at = skipEntropyData(bytes, at);
        }
    }
    return scans;
}

}  // namespace

bool withinDecodingBudget(std::string_view bytes) {
    if (bytes.starts_with(kJpegStart)) return jpegScans(bytes, kMostScans) <= kMostScans;
    if (bytes.starts_with(kPngStart)) return pngWithinBudget(bytes);
    return true;
}

}  // namespace quimbly
