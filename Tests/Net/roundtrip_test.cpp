// Every class of the catalogue, driven by its own description: a body of distinct values decodes
// from an exact-size slice through the catalogue's factory, re-encodes to the same bytes, builds
// to header + body, and every shorter slice fails with one of the protocol's texts.
#include <gtest/gtest.h>

#include <vector>

#include "Net/ByteArray.h"
#include "Net/MessageCatalogue.h"
#include "Net/Messages.h"
#include "Net/support/WireSamples.h"

namespace {

using wiretest::Bytes;

// Returns pointers to the catalogue's own entries, not copies, so those entries must stay in place
// for the whole run.
std::vector<const net::MessageInfo*> allMessages() {
    std::vector<const net::MessageInfo*> out;
    for (const net::MessageInfo& info : net::messageCatalogue()) out.push_back(&info);
    return out;
}

class EveryMessage : public ::testing::TestWithParam<const net::MessageInfo*> {};

// Uses only the class's description, so a class added to the catalogue is covered without a new
// test. Encoding is compared as hex, which makes a mismatch readable.
TEST_P(EveryMessage, RoundTripsDistinctValuesAndRejectsEveryTruncation) {
    const net::MessageInfo& info = *GetParam();
    const Bytes body = wiretest::sampleBody(info.fields, info.fieldCount);

    const auto message = info.create();
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->PacketName(), info.name);
    EXPECT_EQ(message->mainId(), info.mainId);
    EXPECT_EQ(message->subId(), info.subId);
    EXPECT_EQ(message->key(), info.key);

    // Starts at -1, which no body size can equal. Comparing it with the size shows that decoding
    // leaves no bytes unread.
    int consumed = -1;
    ASSERT_EQ(wiretest::decodeBody(*message, body, &consumed), "");
    EXPECT_EQ(consumed, static_cast<int>(body.size()));
    EXPECT_EQ(wiretest::toHex(wiretest::encodeBody(*message)), wiretest::toHex(body));

    // The expected frame is four zero bytes, the main id, the sub id and then the body, so the
    // body starts at byte 12. The ids go through ByteArray to get the same byte order as the
    // message.
    Bytes frame = wiretest::hex("00000000");
    ByteArray header;
    header.write_int(info.mainId);
    header.write_int(info.subId);
    frame.insert(frame.end(), header.base(), header.wr_ptr());
    frame.insert(frame.end(), body.begin(), body.end());
    EXPECT_EQ(wiretest::toHex(wiretest::buildFrame(*message)), wiretest::toHex(frame));

    // A body of n bytes gives n cuts, from 0 to n - 1. Each uses a new object, so fields filled by
    // an earlier partial decode cannot affect the result.
    for (std::size_t length = 0; length < body.size(); ++length) {
        const auto fresh = info.create();
        const std::string thrown = wiretest::decodeBody(*fresh, Bytes(body.begin(), body.begin() + length));
        EXPECT_TRUE(wiretest::isProtocolError(thrown)) << "length " << length << ": '" << thrown << "'";
    }
}

// Searching backwards from position 0 can match only at the start, so this requires the text to
// begin with the class name and an opening brace.
TEST_P(EveryMessage, FreshObjectHasAnEmptyBodyAndAReadableText) {
    const net::MessageInfo& info = *GetParam();
    const auto message = info.create();
    EXPECT_EQ(wiretest::encodeBody(*message), wiretest::emptyBody(info.fields, info.fieldCount));

    const std::string text = message->tostring();
    EXPECT_EQ(text.rfind(std::string(info.name) + "{", 0), 0u) << text;
    EXPECT_EQ(text.back(), '}');
}

// Expects one marker per secret field among the class's own fields; those inside nested records
// are not counted. In the last check the cast matters: where char is signed, bytes from 0x80 up
// would be negative and pass for control bytes.
TEST_P(EveryMessage, DebugTextRedactsSecretFields) {
    const net::MessageInfo& info = *GetParam();
    const auto message = info.create();
    const Bytes body = wiretest::sampleBody(info.fields, info.fieldCount);
    ASSERT_EQ(wiretest::decodeBody(*message, body), "");
    const std::string text = message->tostring();
    int secrets = 0;
    for (int i = 0; i < info.fieldCount; ++i) secrets += info.fields[i].secret ? 1 : 0;
    std::size_t redactions = 0;
    for (std::size_t at = text.find("<redacted>"); at != std::string::npos; at = text.find("<redacted>", at + 1)) {
        ++redactions;
    }
    EXPECT_EQ(redactions, static_cast<std::size_t>(secrets)) << text;
    // Control bytes never reach the text unescaped.
    for (const char c : text) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << text;
}

// Names each instance after its class, so a failure shows which one broke. GoogleTest needs these
// names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Catalogue, EveryMessage, ::testing::ValuesIn(allMessages()),
                         [](const ::testing::TestParamInfo<const net::MessageInfo*>& param) {
                             return std::string(param.param->name);
                         });

}  // namespace
