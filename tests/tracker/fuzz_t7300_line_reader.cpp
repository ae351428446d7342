// Arbitrary bytes, arriving in arbitrary pieces, through the 7300 line reader:
// every line it hands out must be exactly the next line of the stream, and a
// buffer that filled without a line feed may only drop what had arrived by then.

#include "tracker/serial_port.h"
#include "tracker/t7300_line_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The input as the port would deliver it: each piece starts with its length byte.
class piece_source final : public KZ::t7300::byte_source {
public:
    piece_source(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Makes the next piece waiting; false when the input is used up.
    bool next_piece() {
        if (at_ >= size_) return false;
        const std::size_t length = data_[at_++];
        piece_end_ = std::min(size_, at_ + length);
        return true;
    }
    int bytes_waiting() override { return static_cast<int>(piece_end_ - at_); }
    int read(char* into, int count) override {
        if (count <= 0 || count > bytes_waiting()) std::abort();  // more than the port said it had
        std::copy(data_ + at_, data_ + at_ + count, into);
        delivered_.append(reinterpret_cast<const char*>(data_ + at_), static_cast<std::size_t>(count));
        at_ += static_cast<std::size_t>(count);
        return count;
    }
    const std::string& delivered() const { return delivered_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::size_t piece_end_ = 0;
    std::string delivered_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    piece_source source(data, size);
    KZ::t7300::line_reader reader(source);
    std::size_t expected_from = 0;  // where the next line must start in what was delivered
    while (source.next_piece()) {
        // Read until the reader has nothing more to hand out from this piece.
        for (;;) {
            std::string line;
            const int result = reader.read_line(line);
            const std::string& delivered = source.delivered();
            if (reader.unread() < 0 || reader.unread() > KZ::t7300::line_reader::buffer_size) std::abort();
            if (result == 1) {
                if (delivered.compare(expected_from, line.size() + 1, line + '\n') != 0) std::abort();
                expected_from += line.size() + 1;
            } else if (result == KZ::serial_failed) {
                if (reader.unread() != 0) std::abort();
                expected_from = delivered.size();  // the full buffer was dropped
            } else if (result != 0) {
                std::abort();
            } else if (source.bytes_waiting() == 0) {
                break;
            }
        }
        if (expected_from + static_cast<std::size_t>(reader.unread()) != source.delivered().size()) std::abort();
    }
    return 0;
}
