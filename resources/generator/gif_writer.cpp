#include "resources/generator/gif_writer.h"

#include <QFile>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quarn::pictures {

namespace {

constexpr int kClearCode = 256;
constexpr int kEndCode = 257;
constexpr int kFirstFreeCode = 258;
constexpr int kMaxCodes = 4096;

// Packs variable-width codes least significant bit first, as GIF wants.
class BitPacker {
public:
    void put(int code, int width) {
        buffer_ |= static_cast<std::uint32_t>(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            bytes_.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
            buffer_ >>= 8;
            bits_ -= 8;
        }
    }
    std::vector<std::uint8_t> finish() {
        if (bits_ > 0) bytes_.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
        return std::move(bytes_);
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint32_t buffer_ = 0;
    int bits_ = 0;
};

// LZW with 8-bit symbols. The code width grows when the code just added needs
// one more bit, in step with the decoder, whose table runs one entry behind;
// the table is cleared a little before it is full so both agree on the width.
std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& pixels) {
    BitPacker out;
    std::unordered_map<std::uint32_t, int> table;
    int width = 9;
    int next = kFirstFreeCode;
    out.put(kClearCode, width);
    if (pixels.empty()) {
        out.put(kEndCode, width);
        return out.finish();
    }
    int current = pixels[0];
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const std::uint32_t key = (static_cast<std::uint32_t>(current) << 8) | pixels[i];
        const auto found = table.find(key);
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        out.put(current, width);
        table.emplace(key, next);
        if (next == (1 << width) && width < 12) ++width;
        ++next;
        if (next >= kMaxCodes - 2) {
            out.put(kClearCode, width);
            table.clear();
            width = 9;
            next = kFirstFreeCode;
        }
        current = pixels[i];
    }
    out.put(current, width);
    out.put(kEndCode, width);
    return out.finish();
}

void putWord(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

bool writeGif(const QImage& image, const QString& path) {
    const QImage indexed =
        image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (indexed.isNull() || indexed.width() > 0xFFFF || indexed.height() > 0xFFFF) return false;

    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(indexed.width()) * indexed.height());
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        pixels.insert(pixels.end(), line, line + indexed.width());
    }

    std::vector<std::uint8_t> file = {'G', 'I', 'F', '8', '9', 'a'};
    putWord(file, indexed.width());
    putWord(file, indexed.height());
    file.push_back(0xF7);  // a global table of 256 colours, 8 bits per primary
    file.push_back(0);     // background colour index
    file.push_back(0);     // no pixel aspect ratio
    const QVector<QRgb> colours = indexed.colorTable();
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : 0;
        file.push_back(static_cast<std::uint8_t>(qRed(c)));
        file.push_back(static_cast<std::uint8_t>(qGreen(c)));
        file.push_back(static_cast<std::uint8_t>(qBlue(c)));
    }
    file.push_back(0x2C);  // image descriptor: the whole screen, no local table
    putWord(file, 0);
    putWord(file, 0);
    putWord(file, indexed.width());
    putWord(file, indexed.height());
    file.push_back(0);
    file.push_back(8);  // LZW minimum code size for 8-bit pixels
    const std::vector<std::uint8_t> data = compress(pixels);
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        file.push_back(static_cast<std::uint8_t>(n));
        file.insert(file.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                    data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    file.push_back(0);     // end of the image data
    file.push_back(0x3B);  // trailer

    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const auto written = out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
    return written == static_cast<qint64>(file.size()) && out.flush();
}

}  // namespace quarn::pictures
