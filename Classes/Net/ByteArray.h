// The protocol's serialiser: a little-endian reader and writer over one byte buffer. Every value a
// message body carries (32- and 64-bit integers, floats by their bit pattern, single bytes,
// strings and blobs with a 32-bit length) is written and read here, so the bounds of a frame are
// checked in one place. A read or write that does not fit throws one of three texts as a
// `const char*`: "read out", "write out" or "read string err". The checks compare a size with the
// space left (never `position + size` with the capacity), so no length taken from the wire can
// overflow them, and a failed write leaves the write position where it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ByteArray {
public:
    static constexpr int kDefaultCapacity = 32768;

    // Read-only view over bytes the caller keeps alive; every write throws "write out".
    struct ReadOnly {};

    // Owns a fresh buffer of kDefaultCapacity bytes.
    ByteArray();
    // Wraps the caller's buffer of `length` bytes without owning it; a null buffer makes the
    // array allocate and own kDefaultCapacity bytes instead.
    ByteArray(char* buffer, int length);
    ByteArray(const char* buffer, int length, ReadOnly);
    virtual ~ByteArray();

    ByteArray(const ByteArray&) = delete;
    ByteArray& operator=(const ByteArray&) = delete;

    void write_int(int value);
    void write_int64(long long value);
    void write_float(float value);
    void write_char(char value);
    void write_string(const std::string& text);
    void write_string(const char* text);
    void write_blob(const std::vector<char>& bytes);
    // Appends n raw bytes; returns -1 and writes nothing when they do not fit, else 0.
    int copy(const char* bytes, int n);

    int read_int();
    long long read_int64();
    float read_float();
    char read_char();
    std::string read_string();
    // Reads n raw bytes into dst ("read string err" when n is negative or runs past the end).
    void read_string(char* dst, int n);
    std::vector<char> read_blob();

    char* base() const { return data_; }
    char* end() const { return data_ + capacity_; }
    char* rd_ptr() const { return data_ + readPos_; }
    // Skips n bytes of input ("read out" when fewer remain).
    void rd_ptr(int n);
    char* wr_ptr() const { return data_ + writePos_; }
    // Marks n bytes as written ("write out" when fewer remain).
    void wr_ptr(int n);
    // Bytes that can still be written: capacity - write position.
    int space() const { return capacity_ - writePos_; }
    // Bytes written and not yet read: write position - read position.
    int length() const { return writePos_ - readPos_; }
    // Bytes that can still be read: capacity - read position.
    int readable() const { return capacity_ - readPos_; }
    int capacity() const { return capacity_; }
    int readPosition() const { return readPos_; }
    int writePosition() const { return writePos_; }
    // Moves the write position back to an earlier mark (undoes a partly written message).
    void rollbackWrite(int position);

    // Prints the written bytes (or the whole buffer when nothing is written), ten per line.
    void print() const;

    [[noreturn]] static void failRead();
    [[noreturn]] static void failWrite();
    [[noreturn]] static void failString();

private:
    void requireWritable(int n) const;
    void requireReadable(int n) const;
    void putRaw(const void* bytes, int n);
    void putLength(std::size_t n);
    std::uint32_t takeWord();

    char* owned_ = nullptr;
    char* data_ = nullptr;
    int capacity_ = 0;
    int readPos_ = 0;
    int writePos_ = 0;
    bool readOnly_ = false;
};
