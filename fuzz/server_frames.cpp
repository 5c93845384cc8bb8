// The game server's byte stream, as hostile as it can be: frames of the classes the client
// handles (an empty body encoded by the catalogue, or any bytes), stray bytes and bad lengths,
// cut into pieces and merged at random, go through the frame reader, the decoder and the receive
// handlers of a fresh player model. Nothing may crash; the reader hands on only frames of a length
// it accepts and stops for good at a bad length. The tables never change here, so every input's
// player shares the parts read from the tables alone with one player built at start-up, and only
// what a frame can change is made anew.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "Config/ConfigDataCenter.h"
#include "Engine/Director.h"
#include "Engine/NotificationCenter.h"
#include "Engine/Ref.h"
#include "Engine/Scheduler.h"
#include "FuzzHarness.h"
#include "Logic/EntityMgr.h"
#include "Logic/MessageRegistry.h"
#include "Logic/Player.h"
#include "Net/ByteArray.h"
#include "Net/GameSocket.h"
#include "Net/MessageCatalogue.h"

namespace {

constexpr int kMaxPieces = 64;

std::vector<int> handledKeys() {
    std::vector<int> keys;
    for (const auto& entry : get_Fun_HanderNetPacket()) keys.push_back(entry.first);
    return keys;
}

void appendFrame(std::vector<char>& stream, const std::vector<char>& payload) {
    net::appendLengthWord(stream, static_cast<std::int32_t>(payload.size()));
    stream.insert(stream.end(), payload.begin(), payload.end());
}

// The header of a message of the key followed by `body`.
std::vector<char> payloadOf(int key, const std::string& body) {
    std::vector<char> payload(12 + body.size());
    ByteArray out(payload.data(), static_cast<int>(payload.size()));
    out.write_int(0);
    out.write_int(key >> 16);
    out.write_int(key & 0xffff);
    std::copy(body.begin(), body.end(), payload.begin() + 12);
    return payload;
}

// The catalogue's encoding of an empty message of the key, header included.
std::vector<char> emptyMessageOf(int key) {
    std::vector<char> payload(4096);
    ByteArray out(payload.data(), static_cast<int>(payload.size()));
    net::createMessage(key)->build(out);
    payload.resize(static_cast<std::size_t>(out.writePosition()));
    return payload;
}

std::vector<char> streamOf(FuzzedDataProvider& input, const std::vector<int>& keys) {
    std::vector<char> stream;
    for (int piece = 0; piece < kMaxPieces && input.remaining_bytes() > 0; ++piece) {
        const int key = keys[input.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)];
        switch (input.ConsumeIntegralInRange(0, 3)) {
            case 0: appendFrame(stream, emptyMessageOf(key)); break;
            case 1: appendFrame(stream, payloadOf(key, input.ConsumeRandomLengthString())); break;
            case 2: {  // a length word of its own, then whatever follows
                net::appendLengthWord(stream, input.ConsumeIntegral<std::int32_t>());
                break;
            }
            default: {
                const std::string bytes = input.ConsumeRandomLengthString(64);
                stream.insert(stream.end(), bytes.begin(), bytes.end());
            }
        }
    }
    return stream;
}

// Never destroyed and never the entity manager's: it only lends its table parts.
const Player& tablesPlayer() {
    static const Player* const player = [] {
        Player* const built = new Player();
        built->initGameData();
        return built;
    }();
    return *player;
}

void freshPlayerModel() {
    const Player& tables = tablesPlayer();
    EntityMgr::destroyInstance();
    engine::NotificationCenter::getInstance()->reset();
    engine::Director::getInstance()->reset();
    EntityMgr::instance()->createPlayer(&tables);
}

}  // namespace

void fuzz::testOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<int> keys = handledKeys();
    FuzzedDataProvider input(data, size);
    std::minstd_rand cuts(input.ConsumeIntegral<std::uint32_t>());
    const std::vector<char> stream = streamOf(input, keys);

    freshPlayerModel();
    net::FrameReader reader;
    std::vector<std::vector<char>> frames;
    for (std::size_t at = 0; at < stream.size();) {
        const std::size_t piece = std::min<std::size_t>(stream.size() - at, 1 + cuts() % 300);
        const bool wasBroken = reader.broken();
        const net::FrameReader::Status status = reader.feed(stream.data() + at, piece, frames);
        fuzz::require(!wasBroken || status == net::FrameReader::Status::BadLength);
        at += piece;
        for (const std::vector<char>& payload : frames) {
            fuzz::require(payload.size() >= net::FrameReader::kMinPayload &&
                          payload.size() <= net::FrameReader::kMaxPayload);
            const std::unique_ptr<INetPacket> message = net::decodeReceivedFrame(payload.data(), payload.size(), &logic::isHandledKey);
            if (message) logic::dispatchReceived(*message);
        }
        frames.clear();
        engine::Director::getInstance()->getScheduler()->update(1.f / 60);
    }
    EntityMgr::destroyInstance();
    engine::AutoreleasePool::current().drain();
}
