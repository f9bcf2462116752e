#pragma once

// Pictures that are small in bytes but costly to decode, made the way a stranger would make them.

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <bit>
#include <cstdint>
#include <string>

namespace quimbly::hostile {

/// A colourful picture, so that it is saved with three components.
inline QImage colourful(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height() / 2, Qt::magenta);
    painter.fillRect(size.width() / 2, size.height() / 2, size.width() / 2, size.height() / 2, Qt::yellow);
    return image;
}

/// As an encoder writes it, with about ten scans.
inline std::string progressiveJpeg(int side) {
    QBuffer bytes;
    QImageWriter writer(&bytes, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(90);
    writer.write(colourful({side, side}));
    return bytes.data().toStdString();
}

/// The first component's blocks in a picture of `side` pixels square.
inline uint32_t blocksOf(int side) {
    return static_cast<uint32_t>((side + 7) / 8) * static_cast<uint32_t>((side + 7) / 8);
}

/// A run of 2^n empty blocks and n more bits: the n.
inline int runBitsOf(int side) {
    return std::bit_width(blocksOf(side)) - 1;
}

/// The one code that an empty scan needs: a run of empty blocks, as a single 0 bit.
inline std::string emptyScanCode(int side) {
    std::string table = "\xFF\xC4";
    table += {0, 20, 0x10};  // the first table for the coefficients after the first
    table += '\x01';
    table += std::string(15, '\0');
    table += static_cast<char>(runBitsOf(side) << 4);
    return table;
}

/// A scan of the first component that skips all its blocks in one run of empty ones, so that it changes
/// nothing and takes a dozen bytes, yet makes the decoder pass over every block.
inline std::string emptyScan(int side) {
    const int runBits = runBitsOf(side);
    std::string scan;
    // The code's 0 bit, the run's extra bits, and ones to fill the last byte.
    uint32_t bits = blocksOf(side) - (1u << runBits);
    int length = 1 + runBits;
    const int padding = (8 - length % 8) % 8;
    bits = bits << padding | ((1u << padding) - 1);
    length += padding;
    scan += "\xFF\xDA";
    scan += {0, 8, 1, 1, 0, 1, 63, 0};
    for (int shift = length - 8; shift >= 0; shift -= 8) {
        const char byte = static_cast<char>(bits >> shift & 0xFF);
        scan += byte;
        if (byte == '\xFF') scan += '\0';
    }
    return scan;
}

/// `jpeg` of `side` pixels square, with empty scans added until it has `scans` more or `bytes` in all. The
/// failing twin ends in a scan of a component that the picture does not have.
inline std::string withEmptyScans(std::string jpeg, int side, size_t scans, size_t bytes = 0,
                                  bool failing = false) {
    const std::string end = jpeg.substr(jpeg.size() - 2);
    jpeg.resize(jpeg.size() - 2);
    jpeg += emptyScanCode(side);
    const std::string scan = emptyScan(side);
    if (bytes > 0) scans = (bytes - jpeg.size()) / scan.size();
    jpeg.reserve(jpeg.size() + scans * scan.size() + 16);
    for (size_t added = 0; added < scans; ++added) jpeg += scan;
    if (failing) {
        jpeg += "\xFF\xDA";
        jpeg += {0, 8, 1, 9, 0, 1, 63, 0, 0};
    }
    return jpeg + end;
}

/// The header of a picture far too large to decode, with a little of its data.
inline std::string hugeHeader(const char* format) {
    const std::string small = [&] {
        QBuffer bytes;
        colourful({16, 16}).save(&bytes, format);
        return bytes.data().toStdString();
    }();
    std::string huge = small;
    constexpr char kSide[] = {0x75, 0x30};  // 30000
    if (std::string_view(format) == "png") {
        // The width and height of the header chunk, and the chunk's check left as it was, which readers of
        // the size alone do not look at.
        huge.replace(16, 4, std::string{0, 0} + kSide[0] + kSide[1]);
        huge.replace(20, 4, std::string{0, 0} + kSide[0] + kSide[1]);
    } else {
        const size_t frame = huge.find("\xFF\xC0");
        huge.replace(frame + 5, 4, std::string{kSide[0], kSide[1], kSide[0], kSide[1]});
    }
    return huge;
}

}  // namespace quimbly::hostile
