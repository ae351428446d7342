#pragma once
// File streams opened by UTF-8 paths, in text mode unless opened binary.
//
// Record files carry CR LF line ends. Text mode keeps that out of the code that reads
// and writes them: reading turns CR LF into LF (a lone CR stays), writing turns LF
// into CR LF. Opening with std::ios::binary passes bytes through unchanged.

#include "foundation/string8.h"

#include <cstddef>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>

namespace KZ {

// A file buffer that filters line ends in text mode.
class text_filebuf : public std::streambuf {
public:
    text_filebuf();
    ~text_filebuf() override;
    text_filebuf(const text_filebuf&) = delete;
    text_filebuf& operator=(const text_filebuf&) = delete;

    // The path is used as it is (file names are UTF-8 here). Null on failure.
    text_filebuf* open(const string8& path, std::ios_base::openmode mode);
    bool is_open() const { return file_.is_open(); }
    // Flushes and closes; null when either failed.
    text_filebuf* close();
    // Whether the open file holds no bytes yet.
    bool file_is_empty();

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* s, std::streamsize n) override;
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    // Reads the next stored bytes into `out` (room for `capacity` bytes, at least
    // two), translated in text mode; 0 at the end of the file.
    std::size_t translate_into(char* out, std::size_t capacity);
    bool flush_output();

    static constexpr std::size_t buffer_size = 1 << 16;

    std::filebuf file_;
    bool text_ = true;
    bool writing_ = false;
    // Reading: bytes as stored, and the translated bytes handed to the reader.
    // Writing: the caller's bytes, and the translated bytes going to the file.
    std::unique_ptr<char[]> caller_;
    std::unique_ptr<char[]> stored_;
    bool cr_waiting_ = false;  // reading: a CR ended the last stored block
};

// Forces a closed file (or a folder) to the storage device; false when that failed.
bool sync_to_disk(const string8& path);

class ifstream8 : public std::istream {
public:
    ifstream8();
    explicit ifstream8(const char* path, std::ios_base::openmode mode = std::ios::in);
    explicit ifstream8(const string8& path, std::ios_base::openmode mode = std::ios::in);

    // On success the stream state is cleared, on failure the fail bit is set.
    void open(const char* path, std::ios_base::openmode mode = std::ios::in);
    void open(const string8& path, std::ios_base::openmode mode = std::ios::in);
    bool is_open() const { return buffer_.is_open(); }
    void close();

private:
    text_filebuf buffer_;
};

// Writes the UTF-8 byte-order mark EF BB BF when it opens an empty file (a fresh one,
// a truncated one, or an empty one opened for appending); a non-empty file opened
// for appending gets no second mark. A failed open sets the fail bit.
class ofstream8 : public std::ostream {
public:
    ofstream8();
    explicit ofstream8(const char* path, std::ios_base::openmode mode = std::ios::out);
    explicit ofstream8(const string8& path, std::ios_base::openmode mode = std::ios::out);
    explicit ofstream8(const string32& path, std::ios_base::openmode mode = std::ios::out);

    void open(const char* path, std::ios_base::openmode mode = std::ios::out);
    void open(const string8& path, std::ios_base::openmode mode = std::ios::out);
    void open(const string32& path, std::ios_base::openmode mode = std::ios::out);
    bool is_open() const { return buffer_.is_open(); }
    // Flushes and closes; sets the fail bit when that failed.
    void close();

private:
    text_filebuf buffer_;
};

}  // namespace KZ
