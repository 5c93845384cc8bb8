// Every screen id and what the framework knows of each, from the one window table Windows.def:
// the `WINDOW_ID` constants, and a row per id with its layer among the screens of a scene, the NPC
// unlock gate the factory applies, the NPC voices the screen greets and bids farewell with, its
// rules button and the name the host's trace gives it. The registry, the factory, `Form`, the scene
// manager and the host read these rows; no other file lists a screen's facts or writes its id as a
// number. The header depends on nothing but the gate's row keys, so the model can name windows too.
#pragma once

#include <array>
#include <cstdint>

#include "GUI/NpcUnlock.h"

// A screen's id, 0..82 in use; the registry has room for 0..100.
enum WINDOW_ID : int {
    WINDOW_NONE = -1,
#define QEL_WINDOW(id, name, layer, gate, voice, rules, trace) name = id,
#include "GUI/Windows.def"
#undef QEL_WINDOW
};

// Slots of the open-screen registry: ids 0..100.
constexpr int kWindowSlotCount = 101;

constexpr bool isValidWindowId(int id) { return id >= 0 && id < kWindowSlotCount; }

// Where a screen sits among the children of its scene: at the open-form counter, 100 or 200 above
// it, or always at 255.
enum class WindowLayer { Ordinary, Raised, Overlay, Topmost };

struct WindowRow {
    WINDOW_ID id;
    const char* name;          // the constant's name, e.g. "WINDOW_COOK"
    WindowLayer layer;
    int npcGate;               // an `NPC_UNLOCK_INDEX`, or kNoNpcGate
    const char* npcVoice;      // "chuniang" for "npc_chuniang_hi1" and the rest; "" for none
    bool rulesButton;
    const char* traceName;     // "title screen"
};

constexpr int kNoNpcGate = -1;

namespace window_table {

constexpr int NoGate = kNoNpcGate;
constexpr bool Rules = true;
constexpr bool NoRules = false;

inline constexpr WindowRow kRows[] = {
#define QEL_WINDOW(id, name, layer, gate, voice, rules, trace) \
    {name, #name, WindowLayer::layer, gate, voice, rules, trace},
#include "GUI/Windows.def"
#undef QEL_WINDOW
};

constexpr std::size_t kRowCount = sizeof kRows / sizeof kRows[0];

// Row index of each slot, -1 for a slot without a screen.
constexpr std::array<std::int8_t, kWindowSlotCount> makeIndex() {
    std::array<std::int8_t, kWindowSlotCount> index{};
    for (std::int8_t& slot : index) {
        slot = -1;
    }
    for (std::size_t row = 0; row < kRowCount; ++row) {
        index[static_cast<std::size_t>(kRows[row].id)] = static_cast<std::int8_t>(row);
    }
    return index;
}

constexpr bool rowsAreInIdOrderAndInTheRegistry() {
    for (std::size_t row = 0; row < kRowCount; ++row) {
        if (!isValidWindowId(kRows[row].id) || (row > 0 && kRows[row - 1].id >= kRows[row].id)) {
            return false;
        }
    }
    return true;
}
static_assert(rowsAreInIdOrderAndInTheRegistry(), "Windows.def: rows in id order, each id once, ids 0..100");
static_assert(kRowCount < 128, "the row index is a signed byte");

inline constexpr std::array<std::int8_t, kWindowSlotCount> kIndex = makeIndex();

}  // namespace window_table

// The row of a window id; null for an id that names no screen (19, 29, ids past 82, -1).
constexpr const WindowRow* findWindow(int id) {
    if (!isValidWindowId(id)) {
        return nullptr;
    }
    const int row = window_table::kIndex[static_cast<std::size_t>(id)];
    return row < 0 ? nullptr : &window_table::kRows[row];
}
