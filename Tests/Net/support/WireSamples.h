// Test helpers for the protocol: bodies filled with distinct values, written straight from the
// catalogue's field descriptions (independently of the generated encoders), hex fixtures, and
// decoding from an exact-size heap slice so that any read past the end is caught.
#pragma once

#include <string>
#include <vector>

#include "Net/INetPacket.h"
#include "Net/WireCodec.h"

namespace wiretest {

using Bytes = std::vector<char>;

// Bytes of a body whose fields take distinct values: ints count up, 64-bit ids have distinct
// words, strings differ (some carry a quote or a control byte), every list has two elements and
// records are filled field by field.
Bytes sampleBody(const net::FieldInfo* fields, int count);
// The bytes of a body with every field zero or empty.
Bytes emptyBody(const net::FieldInfo* fields, int count);

// "01 00 ff" -> bytes; spaces are ignored.
Bytes hex(const std::string& text);
std::string toHex(const Bytes& bytes);

// Everything the message wrote with `encode` (body) or `build` (header and body).
Bytes encodeBody(INetPacket& message);
Bytes buildFrame(INetPacket& message);

// Decodes the body from a heap copy of exactly `bytes`; returns the thrown text, or an empty
// text when the decode succeeded. `consumed` receives the bytes read.
std::string decodeBody(INetPacket& message, const Bytes& bytes, int* consumed = nullptr);

bool isProtocolError(const std::string& text);

}  // namespace wiretest
