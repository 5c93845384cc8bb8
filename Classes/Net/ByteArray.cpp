/*
 * Packs and unpacks numbers, strings and blobs in a byte buffer of fixed size. Writing and reading
 * each have their own position, which moves forward with each call. Numbers are stored lowest byte
 * first whatever the machine's own order, and strings and blobs follow a 4-byte length. A write
 * that doesn't fit or a read past the available bytes throws before touching the data, except in
 * copy, which returns -1.
 */
#include "Net/ByteArray.h"

#include <climits>
#include <cstdio>
#include <cstring>

ByteArray::ByteArray() : ByteArray(nullptr, 0) {}

ByteArray::ByteArray(char* buffer, int length) {
    if (buffer == nullptr) {
        // Without a buffer the length is ignored and a zeroed block of the default size is
        // allocated. A buffer passed in stays the caller's and must outlive this object, as the
        // destructor frees only owned_.
        owned_ = new char[kDefaultCapacity]();
        data_ = owned_;
        capacity_ = kDefaultCapacity;
        return;
    }
    data_ = buffer;
    capacity_ = length > 0 ? length : 0;
}

ByteArray::ByteArray(const char* buffer, int length, ReadOnly)
    // The buffer is never written through: every write checks readOnly_ first.
    : data_(const_cast<char*>(buffer)), capacity_(buffer != nullptr && length > 0 ? length : 0),
      readOnly_(true) {}

ByteArray::~ByteArray() { delete[] owned_; }

// The three fail methods throw string literals, so a handler has to catch `const char*`; one for
// std::exception does not see them.
void ByteArray::failRead() { throw "read out"; }
void ByteArray::failWrite() { throw "write out"; }
void ByteArray::failString() { throw "read string err"; }

void ByteArray::requireWritable(int n) const {
    if (readOnly_ || n < 0 || n > space()) failWrite();
}

void ByteArray::requireReadable(int n) const {
    if (n < 0 || n > readable()) failRead();
}

void ByteArray::putRaw(const void* bytes, int n) {
    // Does no range check, which is the caller's duty. The test for 0 bytes keeps a null pointer,
    // as from a null text, away from memcpy.
    if (n > 0) std::memcpy(data_ + writePos_, bytes, static_cast<std::size_t>(n));
    writePos_ += n;
}

void ByteArray::write_int(int value) {
    requireWritable(4);
    const auto v = static_cast<std::uint32_t>(value);
    // 258 is 0x00000102 and is stored as the bytes 2, 1, 0, 0.
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16),
                                    static_cast<unsigned char>(v >> 24)};
    putRaw(bytes, 4);
}

void ByteArray::write_int64(long long value) {
    // Checks all 8 bytes at once, so a value is never left half written. The low word goes first.
    requireWritable(8);
    const auto v = static_cast<unsigned long long>(value);
    write_int(static_cast<int>(static_cast<std::uint32_t>(v)));
    write_int(static_cast<int>(static_cast<std::uint32_t>(v >> 32)));
}

void ByteArray::write_float(float value) {
    std::int32_t bits = 0;
    static_assert(sizeof bits == sizeof value, "float must be 32 bits");
    std::memcpy(&bits, &value, sizeof bits);
    write_int(bits);
}

void ByteArray::write_char(char value) {
    requireWritable(1);
    putRaw(&value, 1);
}

// Checks that a 4-byte length and n bytes fit before anything is written.
void ByteArray::putLength(std::size_t n) {
    // The test for 4 free bytes must come before the subtraction: a negative result would turn
    // into a huge unsigned number and let any length through.
    if (readOnly_ || space() < 4 || n > static_cast<std::size_t>(space() - 4)) failWrite();
    write_int(static_cast<int>(n));
}

void ByteArray::write_string(const std::string& text) {
    putLength(text.size());
    putRaw(text.data(), static_cast<int>(text.size()));
}

void ByteArray::write_string(const char* text) {
    // A null text is written like an empty one, as length 0 with no bytes.
    const std::size_t n = text != nullptr ? std::strlen(text) : 0;
    putLength(n);
    putRaw(text, static_cast<int>(n));
}

void ByteArray::write_blob(const std::vector<char>& bytes) {
    putLength(bytes.size());
    putRaw(bytes.data(), static_cast<int>(bytes.size()));
}

// Appends the bare bytes without a length, so the reader has to know the count.
int ByteArray::copy(const char* bytes, int n) {
    if (readOnly_ || n < 0 || n > space() || (bytes == nullptr && n > 0)) return -1;
    putRaw(bytes, n);
    return 0;
}

std::uint32_t ByteArray::takeWord() {
    requireReadable(4);
    // Read as unsigned so that bytes of 128 and above are not sign-extended when widened: 2, 1, 0,
    // 0 gives 2 + 1 x 256 = 258.
    const auto* p = reinterpret_cast<const unsigned char*>(data_ + readPos_);
    readPos_ += 4;
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

int ByteArray::read_int() { return static_cast<int>(takeWord()); }

long long ByteArray::read_int64() {
    requireReadable(8);
    const unsigned long long low = takeWord();
    const unsigned long long high = takeWord();
    return static_cast<long long>(low | high << 32);
}

float ByteArray::read_float() {
    const std::uint32_t bits = takeWord();
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

char ByteArray::read_char() {
    requireReadable(1);
    return data_[readPos_++];
}

std::string ByteArray::read_string() {
    const int n = read_int();
    // The length is checked before the string is built, so a damaged one cannot cause a huge
    // allocation. The 4 length bytes stay consumed when this throws.
    if (n < 0 || n > readable()) failString();
    std::string text(data_ + readPos_, static_cast<std::size_t>(n));
    readPos_ += n;
    return text;
}

// Reads exactly n bytes with no length in front and adds no terminating zero.
void ByteArray::read_string(char* dst, int n) {
    if (n < 0 || n > readable() || (dst == nullptr && n > 0)) failString();
    if (n > 0) std::memcpy(dst, data_ + readPos_, static_cast<std::size_t>(n));
    readPos_ += n;
}

std::vector<char> ByteArray::read_blob() {
    const int n = read_int();
    if (n < 0 || n > readable()) failString();
    std::vector<char> bytes(data_ + readPos_, data_ + readPos_ + n);
    readPos_ += n;
    return bytes;
}

void ByteArray::rd_ptr(int n) {
    requireReadable(n);
    readPos_ += n;
}

// Moves past n bytes and leaves their content as it is. A negative n throws; going back is done by
// rollbackWrite.
void ByteArray::wr_ptr(int n) {
    requireWritable(n);
    writePos_ += n;
}

void ByteArray::rollbackWrite(int position) {
    // Only moves back. A position beyond the current one is ignored, and the dropped bytes stay
    // until overwritten.
    if (position >= 0 && position <= writePos_) writePos_ = position;
}

void ByteArray::print() const {
    // With nothing written, as for a buffer that was handed in to be read, the whole capacity is
    // printed.
    const int count = writePos_ > 0 ? writePos_ : capacity_;
    for (int i = 0; i < count; ++i) {
        std::printf("%02d ", static_cast<unsigned char>(data_[i]));
        if (i % 10 == 9) std::printf("\n");
    }
    std::printf("\n");
}
