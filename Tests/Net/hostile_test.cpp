// Hostile input: counts and lengths read off the wire that are negative, huge or past the end
// fail at once with the protocol's texts, and no memory is reserved from them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "Net/ByteArray.h"
#include "Net/MessageCatalogue.h"
#include "Net/Messages.h"
#include "Net/support/WireSamples.h"

// The largest single allocation since the last reset, to show that a count read off the wire
// never sizes an allocation.
namespace {
std::atomic<std::size_t> largestAllocation{0};
}
void* operator new(std::size_t size) {
    std::size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using wiretest::Bytes;
using wiretest::hex;

// Zero bytes for every fixed-size field up to the first string or list (entering records), then
// `length` as that field's length or count. Returns false when the class has no such field.
bool hostilePrefix(const net::FieldInfo* fields, int count, std::uint32_t length, Bytes& out,
                   net::WireType& hit) {
    for (int i = 0; i < count; ++i) {
        const net::FieldInfo& f = fields[i];
        switch (f.type) {
        case net::WireType::Int32:
        case net::WireType::Float: out.insert(out.end(), 4, 0); break;
        case net::WireType::Int64: out.insert(out.end(), 8, 0); break;
        case net::WireType::Record:
            if (hostilePrefix(f.record->fields, f.record->fieldCount, length, out, hit)) return true;
            break;
        default:
            for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>(length >> (8 * b)));
            out.insert(out.end(), 4, 'x');  // a few bytes follow, far fewer than claimed
            hit = f.type;
            return true;
        }
    }
    return false;
}

TEST(HostileInput, EveryClassRejectsNegativeAndHugeLengthsAtOnce) {
    int classesHit = 0;
    int classesWithLengths = 0;
    for (const net::MessageInfo& info : net::messageCatalogue()) {
        for (int i = 0; i < info.fieldCount; ++i) {
            const net::WireType type = info.fields[i].type;
            if (type != net::WireType::Int32 && type != net::WireType::Int64 && type != net::WireType::Float) {
                ++classesWithLengths;
                break;
            }
        }
        for (const std::uint32_t length : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 9u}) {
            Bytes body;
            net::WireType hit = net::WireType::Int32;
            if (!hostilePrefix(info.fields, info.fieldCount, length, body, hit)) break;
            if (length == 0xFFFFFFFFu) ++classesHit;
            const auto message = info.create();
            largestAllocation = 0;
            const std::string thrown = wiretest::decodeBody(*message, body);
            const std::size_t largest = largestAllocation;
            const char* expected = hit == net::WireType::String ? "read string err" : "read out";
            EXPECT_EQ(thrown, expected) << info.name << " length " << length;
            EXPECT_LT(largest, 4096u) << info.name << " length " << length;
        }
    }
    EXPECT_EQ(classesHit, classesWithLengths);
    EXPECT_GT(classesHit, 80);
}

TEST(HostileInput, CountsInsideNestedRecordsAreCheckedToo) {
    // ack_wdsl: result, no trial rows, one profile whose equipment list claims 0x7FFFFFFF strings.
    const Bytes body = hex(
        "00000000 00000000 01000000"
        " 01000000 0200000000000000 00000000 0A000000 03000000"
        " FFFFFF7F 01000000 65");
    ack_wdsl answer;
    largestAllocation = 0;
    EXPECT_EQ(wiretest::decodeBody(answer, body), "read out");
    EXPECT_LT(largestAllocation.load(), 4096u);

    // A count that the bytes could hold only as empty strings decodes; one more fails.
    ack_open_mail_attachment open;
    EXPECT_EQ(wiretest::decodeBody(open, hex("00000000 00000000 02000000 00000000 00000000")), "");
    EXPECT_EQ(open.spare1.size(), 2u);
    ack_open_mail_attachment more;
    EXPECT_EQ(wiretest::decodeBody(more, hex("00000000 00000000 03000000 00000000 00000000")), "read out");
}

TEST(HostileInput, StringLengthsPastTheEnd) {
    struct Case {
        const char* body;
        const char* thrown;
    };
    const Case cases[] = {
        {"05000000 616263", "read string err"},
        {"FFFFFFFF", "read string err"},
        {"00000080 61", "read string err"},
        {"FFFFFF7F 61", "read string err"},
        {"0400", "read out"},
        {"04000000 61626364", ""},
    };
    for (const Case& c : cases) {
        notify_disconnect_tip tip;
        EXPECT_EQ(wiretest::decodeBody(tip, hex(c.body)), c.thrown) << c.body;
    }
}

TEST(HostileInput, HugeWritesFailWithoutMovingTheWritePosition) {
    ByteArray out;
    out.write_int(1);
    const std::string big(40000, 'a');
    EXPECT_THROW(out.write_string(big), const char*);
    EXPECT_EQ(out.writePosition(), 4);
    notify_disconnect_tip tip;
    tip.text = big;
    EXPECT_THROW(tip.build(out), const char*);
    EXPECT_EQ(out.writePosition(), 4);
}

}  // namespace
