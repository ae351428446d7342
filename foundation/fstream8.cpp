#include "foundation/fstream8.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace KZ {

namespace {

constexpr std::uint64_t ones = 0x0101010101010101ULL;

// Whether one of the eight bytes of `word` is zero.
bool has_zero_byte(std::uint64_t word) {
    return ((word - ones) & ~word & 0x8080808080808080ULL) != 0;
}

}  // namespace

// ---- text_filebuf ----------------------------------------------------------------

text_filebuf::text_filebuf() = default;

text_filebuf::~text_filebuf() {
    close();
}

text_filebuf* text_filebuf::open(const string8& path, std::ios_base::openmode mode) {
    if (file_.is_open()) return nullptr;
    if (file_.open(path.c_str(), mode | std::ios::binary) == nullptr) return nullptr;
    text_ = (mode & std::ios::binary) == 0;
    writing_ = (mode & (std::ios::out | std::ios::app)) != 0;
    cr_waiting_ = false;
    // Translation can double the size on the way out and add a held-back CR on the
    // way in; untranslated bytes need no buffer of their own. A reader that takes
    // blocks gets them straight from the file, so the buffer for reading a byte at
    // a time is made by the first such read: a record read allocates no more than
    // it needs, on whichever thread reads it.
    if (text_) stored_.reset(new char[2 * buffer_size]);
    setg(nullptr, nullptr, nullptr);
    if (writing_) {
        caller_.reset(new char[buffer_size + 1]);
        setp(caller_.get(), caller_.get() + buffer_size);
    } else {
        setp(nullptr, nullptr);
    }
    return this;
}

text_filebuf* text_filebuf::close() {
    if (!file_.is_open()) return nullptr;
    const bool flushed = !writing_ || flush_output();
    const bool closed = file_.close() != nullptr;
    setg(nullptr, nullptr, nullptr);
    setp(nullptr, nullptr);
    caller_.reset();
    stored_.reset();
    return flushed && closed ? this : nullptr;
}

bool text_filebuf::file_is_empty() {
    const auto end = file_.pubseekoff(0, std::ios::end, writing_ ? std::ios::out : std::ios::in);
    return end == std::streampos(0);
}

std::size_t text_filebuf::translate_into(char* out, std::size_t capacity) {
    if (!text_) {
        const std::streamsize got = file_.sgetn(out, static_cast<std::streamsize>(std::min(capacity, buffer_size)));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    // A CR held back from the block before can add one byte to what is read.
    const auto wanted = static_cast<std::streamsize>(std::min(capacity - 1, buffer_size));
    std::size_t produced = 0;
    while (produced == 0) {
        const std::streamsize got = file_.sgetn(stored_.get(), wanted);
        if (got <= 0) {
            if (!cr_waiting_) return 0;
            cr_waiting_ = false;  // a CR at the very end stays a CR
            out[produced++] = '\r';
            break;
        }
        const char* in = stored_.get();
        const char* const end = in + got;
        while (in < end) {
            if (cr_waiting_) {
                cr_waiting_ = false;
                if (*in != '\n') out[produced++] = '\r';  // a CR LF pair gives the LF alone
            }
            // Everything up to the next CR passes as it is. Record lines are short,
            // so eight bytes are copied at a time rather than a library call per line.
            while (end - in >= 8) {
                std::uint64_t word;
                std::memcpy(&word, in, sizeof word);
                if (has_zero_byte(word ^ (ones * '\r'))) break;
                std::memcpy(out + produced, &word, sizeof word);
                produced += sizeof word;
                in += sizeof word;
            }
            while (in < end && *in != '\r') out[produced++] = *in++;
            if (in < end) {
                cr_waiting_ = true;  // decided by the next byte
                ++in;
            }
        }
    }
    return produced;
}

text_filebuf::int_type text_filebuf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (!file_.is_open() || writing_) return traits_type::eof();
    if (!caller_) caller_.reset(new char[buffer_size + 1]);
    char* const out = caller_.get();
    const std::size_t produced = translate_into(out, buffer_size + 1);
    if (produced == 0) return traits_type::eof();
    setg(out, out, out + produced);
    return traits_type::to_int_type(*gptr());
}

std::streamsize text_filebuf::xsgetn(char* s, std::streamsize n) {
    // Bytes already translated go first; a large read then takes the file's bytes
    // translated straight into the caller's buffer, without a copy in between.
    std::streamsize taken = std::min<std::streamsize>(n, egptr() - gptr());
    if (taken > 0) {
        std::memcpy(s, gptr(), static_cast<std::size_t>(taken));
        gbump(static_cast<int>(taken));
    }
    if (!file_.is_open() || writing_) return taken;
    while (n - taken > 1) {
        const std::size_t produced = translate_into(s + taken, static_cast<std::size_t>(n - taken));
        if (produced == 0) break;
        taken += static_cast<std::streamsize>(produced);
    }
    if (taken < n) taken += std::streambuf::xsgetn(s + taken, n - taken);
    return taken;
}

bool text_filebuf::flush_output() {
    const char* begin = pbase();
    const char* end = pptr();
    const char* data = begin;
    std::size_t size = static_cast<std::size_t>(end - begin);
    if (text_) {
        char* stored = stored_.get();
        size = 0;
        for (const char* p = begin; p < end; ++p) {
            if (*p == '\n') stored[size++] = '\r';
            stored[size++] = *p;
        }
        data = stored;
    }
    setp(caller_.get(), caller_.get() + buffer_size);
    if (size == 0) return true;
    return file_.sputn(data, static_cast<std::streamsize>(size)) == static_cast<std::streamsize>(size);
}

text_filebuf::int_type text_filebuf::overflow(int_type ch) {
    if (!file_.is_open() || !writing_ || !flush_output()) return traits_type::eof();
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
}

int text_filebuf::sync() {
    if (!file_.is_open()) return -1;
    if (!writing_) return 0;
    return flush_output() && file_.pubsync() == 0 ? 0 : -1;
}

bool sync_to_disk(const string8& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// ---- ifstream8 ---------------------------------------------------------------------

ifstream8::ifstream8() : std::istream(nullptr) {
    rdbuf(&buffer_);
}

ifstream8::ifstream8(const char* path, std::ios_base::openmode mode) : ifstream8() {
    open(path, mode);
}

ifstream8::ifstream8(const string8& path, std::ios_base::openmode mode) : ifstream8() {
    open(path, mode);
}

void ifstream8::open(const char* path, std::ios_base::openmode mode) {
    open(string8(path), mode);
}

void ifstream8::open(const string8& path, std::ios_base::openmode mode) {
    if (buffer_.open(path, (mode | std::ios::in) & ~(std::ios::out | std::ios::app | std::ios::trunc)))
        clear();
    else
        setstate(std::ios::failbit);
}

void ifstream8::close() {
    if (buffer_.close() == nullptr) setstate(std::ios::failbit);
}

// ---- ofstream8 ---------------------------------------------------------------------

ofstream8::ofstream8() : std::ostream(nullptr) {
    rdbuf(&buffer_);
}

ofstream8::ofstream8(const char* path, std::ios_base::openmode mode) : ofstream8() {
    open(path, mode);
}

ofstream8::ofstream8(const string8& path, std::ios_base::openmode mode) : ofstream8() {
    open(path, mode);
}

ofstream8::ofstream8(const string32& path, std::ios_base::openmode mode) : ofstream8() {
    open(path, mode);
}

void ofstream8::open(const char* path, std::ios_base::openmode mode) {
    open(string8(path), mode);
}

void ofstream8::open(const string32& path, std::ios_base::openmode mode) {
    string8 utf8;
    open(utf8.append(path), mode);
}

void ofstream8::open(const string8& path, std::ios_base::openmode mode) {
    if (buffer_.open(path, (mode | std::ios::out) & ~std::ios::in) == nullptr) {
        setstate(std::ios::failbit);
        return;
    }
    clear();
    // Only an empty file gets the mark, so appending never puts one mid-file.
    if (buffer_.file_is_empty()) write("\xEF\xBB\xBF", 3);
}

void ofstream8::close() {
    if (buffer_.close() == nullptr) setstate(std::ios::failbit);
}

}  // namespace KZ
