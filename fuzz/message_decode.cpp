// Fuzz target: decodes arbitrary bytes as the body of any class of the message catalogue (the
// first byte picks the class). A decode either fails with one of the protocol's three texts or
// succeeds, and then encoding the object again must reproduce exactly the bytes it consumed and
// its debug text must be printable.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Net/ByteArray.h"
#include "Net/MessageCatalogue.h"
#include "Net/Messages.h"
#include "FuzzHarness.h"

namespace {

bool isProtocolError(const char* text) {
    return std::strcmp(text, "read out") == 0 || std::strcmp(text, "write out") == 0 ||
           std::strcmp(text, "read string err") == 0;
}

}  // namespace

void fuzz::testOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    const net::CatalogueView catalogue = net::messageCatalogue();
    const net::MessageInfo& info = catalogue.first[data[0] % catalogue.size()];

    // An exact-size heap copy, so that any read past the body is caught.
    const std::vector<char> body(data + 1, data + size);
    ByteArray in(body.data(), static_cast<int>(body.size()), ByteArray::ReadOnly{});
    const auto message = info.create();
    try {
        message->decode(in);
    } catch (const char* text) {
        fuzz::require(isProtocolError(text));
        return;
    }

    const int consumed = in.readPosition();
    std::vector<char> buffer(body.size() + 16);
    ByteArray out(buffer.data(), static_cast<int>(buffer.size()));
    message->encode(out);
    // An empty body has no data pointer to compare, and nothing to compare.
    const bool sameBytes =
        consumed == 0 || std::memcmp(buffer.data(), body.data(), static_cast<std::size_t>(consumed)) == 0;
    fuzz::require(out.writePosition() == consumed && sameBytes);
    fuzz::require(!message->tostring().empty());
}
