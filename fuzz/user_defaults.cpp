// The user-default file, any bytes: a damaged file reads as the defaults, and whatever was read
// survives a flush and a reload unchanged.
#include <array>
#include <string>
#include <vector>

#include "Engine/UserDefault.h"
#include "FuzzHarness.h"

namespace {

struct Reading {
    bool present;
    bool flag;
    int number;
    float real;
    std::string text;
    bool operator==(const Reading& o) const {
        return present == o.present && flag == o.flag && number == o.number && real == o.real && text == o.text;
    }
};

// A few short keys the fuzzer finds quickly, and keys the game keeps.
const std::array<const char*, 6> kKeys = {"a", "b", "c", "Music", "Effect", "LiaoLiCount"};

std::vector<Reading> readAll(engine::UserDefault& store) {
    std::vector<Reading> readings;
    for (const char* key : kKeys) {
        readings.push_back({store.hasKey(key), store.getBoolForKey(key), store.getIntegerForKey(key, -7),
                            store.getFloatForKey(key, -7.f), store.getStringForKey(key, "-")});
    }
    return readings;
}

}  // namespace

void fuzz::testOneInput(const std::uint8_t* data, std::size_t size) {
    engine::UserDefault& store = *engine::UserDefault::getInstance();
    store.reset();
    const fuzz::ScratchFile file("UserDefault.json", data, size);
    store.setFilePath(file.path());
    const std::vector<Reading> before = readAll(store);
    fuzz::require(store.flush());
    store.reload();
    fuzz::require(readAll(store) == before);
}
