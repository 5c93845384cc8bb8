// The serialiser's byte layout and its bounds: little-endian values, strings without a terminator,
// the three thrown texts, writes that fail without moving the write position, and lengths taken
// from hostile input that fail at once without overflowing the checks.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Net/ByteArray.h"
#include "Net/support/WireSamples.h"

namespace {

using wiretest::Bytes;
using wiretest::hex;
using wiretest::toHex;

// Dumps from the start of the buffer to the write pointer, so bytes beyond the write position
// don't show.
std::string written(const ByteArray& out) { return toHex(Bytes(out.base(), out.wr_ptr())); }

// The serialiser throws plain C strings, so that is the type caught here. An empty result means
// nothing was thrown; an exception of another type passes through and fails the test.
template <class Operation>
std::string thrownBy(Operation operation) {
    try {
        operation();
    } catch (const char* text) {
        return text;
    }
    return "";
}

TEST(ByteArray, WritesLittleEndianValues) {
    ByteArray out;
    out.write_int(1);
    EXPECT_EQ(written(out), "01 00 00 00");

    ByteArray big;
    // The shift binds before the or, so the value is 0x0000000200000001 and its low word goes out
    // first.
    big.write_int64(2LL << 32 | 1);
    EXPECT_EQ(written(big), "01 00 00 00 02 00 00 00");

    ByteArray real;
    real.write_float(1.0f);
    EXPECT_EQ(written(real), "00 00 80 3F");

    ByteArray text;
    text.write_string("abc");
    // An empty string is just its zero length word, while the char after it is a single byte with
    // no length.
    text.write_string(std::string());
    text.write_char('\xFE');
    EXPECT_EQ(written(text), "03 00 00 00 61 62 63 00 00 00 00 FE");

    ByteArray blob;
    blob.write_blob(std::vector<char>{'\x01', '\x00'});
    EXPECT_EQ(written(blob), "02 00 00 00 01 00");
}

TEST(ByteArray, ReadsBackWhatItWrote) {
    ByteArray out;
    out.write_int(-7);
    out.write_int64(-1234567890123LL);
    out.write_float(-0.5f);
    out.write_char('\xF0');
    out.write_string(static_cast<const char*>(""));
    // The explicit 3 keeps the zero byte in the string; it survives the trip because the length is
    // counted, not searched for.
    out.write_string(std::string("h\0i", 3));
    out.write_blob(std::vector<char>{'x'});
    // The reader's size is the number of bytes written, so readable() being 0 at the end proves
    // that the reads took exactly what the writes produced.
    ByteArray in(out.base(), out.writePosition());
    EXPECT_EQ(in.read_int(), -7);
    EXPECT_EQ(in.read_int64(), -1234567890123LL);
    EXPECT_EQ(in.read_float(), -0.5f);
    // 0xF0 is 240, or -16 as a signed byte; the cast makes the comparison hold whether char is
    // signed or not.
    EXPECT_EQ(in.read_char(), static_cast<char>(-16));
    EXPECT_EQ(in.read_string(), "");
    EXPECT_EQ(in.read_string(), std::string("h\0i", 3));
    EXPECT_EQ(in.read_blob(), std::vector<char>{'x'});
    EXPECT_EQ(in.readable(), 0);
}

TEST(ByteArray, OwnsA32KBufferWhenGivenNone) {
    // With a null buffer the given size of 5 is ignored.
    ByteArray owned(nullptr, 5);
    EXPECT_EQ(owned.capacity(), 32768);
    EXPECT_EQ(owned.space(), 32768);
}

TEST(ByteArray, WriteFailuresThrowAndLeaveTheBufferAsItWas) {
    char buffer[8];
    ByteArray out(buffer, sizeof buffer);
    out.write_int(1);
    out.write_int(2);
    EXPECT_EQ(thrownBy([&] { out.write_int(3); }), "write out");
    EXPECT_EQ(thrownBy([&] { out.write_char('x'); }), "write out");
    EXPECT_EQ(out.writePosition(), 8);

    char eight[8] = {};
    ByteArray six8(eight, 8);
    // Six of eight bytes are used, and the two left can't hold even the length word.
    six8.copy("\x01\x02\x03\x04\x05\x06", 6);
    EXPECT_EQ(thrownBy([&] { six8.write_string("abc"); }), "write out");
    EXPECT_EQ(six8.writePosition(), 6);
    EXPECT_EQ(eight[6], 0);

    // Room for the length word but not for the text: still nothing is written.
    char six[9] = {};
    ByteArray partly(six, 9);
    partly.copy("\x01\x02\x03\x04\x05\x06", 6);
    EXPECT_EQ(thrownBy([&] { partly.write_string("abc"); }), "write out");
    EXPECT_EQ(thrownBy([&] { partly.write_int64(1); }), "write out");
    EXPECT_EQ(partly.writePosition(), 6);
    EXPECT_EQ(six[6], 0);
    // copy reports a lack of room by returning -1 instead of throwing. Three bytes are left, so
    // four are refused and three fit exactly.
    EXPECT_EQ(partly.copy("abcd", 4), -1);
    EXPECT_EQ(partly.copy("abc", 3), 0);
    EXPECT_EQ(partly.space(), 0);

    const char fixed[4] = {};
    // Nothing has been written and four bytes would fit, yet the read-only mark alone refuses both
    // kinds of write.
    ByteArray readOnly(fixed, 4, ByteArray::ReadOnly{});
    EXPECT_EQ(thrownBy([&] { readOnly.write_int(1); }), "write out");
    EXPECT_EQ(readOnly.copy("a", 1), -1);
}

TEST(ByteArray, ReadFailuresThrowTheirTexts) {
    struct Case {
        const char* bytes;
        const char* operation;
        const char* thrown;
    };
    // Too few bytes for a fixed-size value, a length word included, give "read out". A length that
    // is negative or larger than the rest gives "read string err": 05 with two bytes behind it, or
    // FF FF FF 7F, which is INT_MAX and would overflow if it were added to a position.
    const Case cases[] = {
        {"01 02 03", "int", "read out"},
        {"01 02 03 04 05 06 07", "int64", "read out"},
        {"01 02 03", "float", "read out"},
        {"", "char", "read out"},
        {"FF FF FF FF", "string", "read string err"},
        {"05 00 00 00 61 62", "string", "read string err"},
        {"FF FF FF 7F 61", "string", "read string err"},
        {"00 00 00 80", "blob", "read string err"},
        {"02 00 00 00 61", "blob", "read string err"},
        {"01 02", "string", "read out"},
    };
    for (const Case& c : cases) {
        const Bytes bytes = hex(c.bytes);
        ByteArray in(bytes.data(), static_cast<int>(bytes.size()), ByteArray::ReadOnly{});
        const std::string operation = c.operation;
        const std::string thrown = thrownBy([&] {
            // A misspelt operation name would run nothing and return an empty text, which matches
            // no case, so it can't pass unnoticed.
            if (operation == "int") in.read_int();
            if (operation == "int64") in.read_int64();
            if (operation == "float") in.read_float();
            if (operation == "char") in.read_char();
            if (operation == "string") in.read_string();
            if (operation == "blob") in.read_blob();
        });
        EXPECT_EQ(thrown, c.thrown) << c.bytes << " as " << c.operation;
    }
}

TEST(ByteArray, RawReadsAndPointerMovesAreBounded) {
    const Bytes bytes = hex("61 62 63");
    ByteArray in(bytes.data(), 3, ByteArray::ReadOnly{});
    char dst[4] = {};
    EXPECT_EQ(thrownBy([&] { in.read_string(dst, -1); }), "read string err");
    EXPECT_EQ(thrownBy([&] { in.read_string(dst, INT_MAX); }), "read string err");
    // Reads from the first byte, which shows that the two refused reads did not move the position.
    // The zeroed dst ends the two characters.
    in.read_string(dst, 2);
    EXPECT_STREQ(dst, "ab");
    EXPECT_EQ(thrownBy([&] { in.rd_ptr(2); }), "read out");
    in.rd_ptr(1);
    EXPECT_EQ(in.readable(), 0);

    char buffer[4];
    ByteArray out(buffer, 4);
    // The argument is a distance to advance, and a step backwards is refused like one past the
    // end.
    EXPECT_EQ(thrownBy([&] { out.wr_ptr(5); }), "write out");
    EXPECT_EQ(thrownBy([&] { out.wr_ptr(-1); }), "write out");
    out.wr_ptr(4);
    EXPECT_EQ(out.space(), 0);
    EXPECT_EQ(out.length(), 4);
}

TEST(ByteArray, BoundsAreAgainstTheCapacityNotTheWritePosition) {
    // A reader over a received payload of N bytes may read exactly N bytes.
    char payload[8] = {1, 0, 0, 0, 2, 0, 0, 0};
    // Nothing was written through this object, so a bound taken from the write position would
    // refuse even the first read.
    ByteArray in(payload, 8);
    EXPECT_EQ(in.read_int(), 1);
    EXPECT_EQ(in.read_int(), 2);
    EXPECT_EQ(thrownBy([&] { in.read_int(); }), "read out");
}

}  // namespace
