#pragma once
// An input stream whose buffer gives `text` and then fails as a disk does: the
// next read throws, as a file buffer's read of a failing device does.

#include <ios>
#include <istream>
#include <streambuf>
#include <string>

namespace quarn::test {

class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    int_type underflow() override { throw std::ios_base::failure("read error: Input/output error"); }

private:
    std::string text_;
};

struct FailingStream {
    explicit FailingStream(std::string text) : buffer(std::move(text)), stream(&buffer) {}
    FailingBuffer buffer;
    std::istream stream;
};

}  // namespace quarn::test
