// The window table: what a screen's row gives the framework through the code that reads it (the
// factory's gate, Form's voices and rules button, the scene manager's z-order) and the name the
// host's trace shows; an id without a row gets the defaults.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GUI/Form.h"
#include "GUI/UIFactory.h"
#include "GUI/Windows.h"
#include "SceneManager.h"

namespace {

using Voices = std::vector<std::string>;

TEST(WindowTable, ARowGivesItsScreensGateVoicesRulesZOrderAndTraceName) {
    struct Case {
        int id;
        int gate;
        Voices hello;
        Voices bye;
        bool rules;
        int zAtCounter3;
        const char* trace;  // null: no row
    };
    const Case cases[] = {
        {WINDOW_COOK, NPC_UNLOCK_COOK, {"npc_chuniang_hi1", "npc_chuniang_hi2"},
         {"npc_chuniang_bye1", "npc_chuniang_bye2"}, true, 3, "cooking"},
        // Gate 0 is a gate, not the absence of one.
        {WINDOW_TREATMENT, NPC_UNLOCK_TREATMENT, {"npc_cunzhang_hi1", "npc_cunzhang_hi2"},
         {"npc_cunzhang_bye1", "npc_cunzhang_bye2"}, false, 3, "treatment"},
        // Two screens share one gate.
        {WINDOW_YX_COPY, NPC_UNLOCK_XINGZHOU, {}, {}, true, 3, "YX dungeon"},
        {WINDOW_XINGZHOU, NPC_UNLOCK_XINGZHOU, {}, {}, false, 3, "star items"},
        {WINDOW_CHIHOU, kNoNpcGate, {}, {}, true, 3, "rest-stop scout"},
        {WINDOW_PET, NPC_UNLOCK_PET, {}, {}, false, 103, "pet"},
        {WINDOW_DIALOG, kNoNpcGate, {}, {}, false, 103, "message box"},
        {WINDOW_WAIT, kNoNpcGate, {}, {}, false, 203, "waiting form"},
        {WINDOW_SYSTEM_DIALOG, kNoNpcGate, {}, {}, false, 203, "system message box"},
        {WINDOW_EXIT_DIALOG, kNoNpcGate, {}, {}, false, 255, "log-out question"},
        {WINDOW_HOME, kNoNpcGate, {}, {}, false, 3, "title screen"},
        {WINDOW_LOADING, kNoNpcGate, {}, {}, false, 3, "loading relay"},
        // Ids that name no screen.
        {19, kNoNpcGate, {}, {}, false, 3, nullptr},
        {83, kNoNpcGate, {}, {}, false, 3, nullptr},
        {WINDOW_NONE, kNoNpcGate, {}, {}, false, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(UIFactory::npcGateForWindow(c.id), c.gate);
        EXPECT_EQ(Form::openVoices(c.id), c.hello);
        EXPECT_EQ(Form::closeVoices(c.id), c.bye);
        EXPECT_EQ(Form::hasRulesButton(c.id), c.rules);
        EXPECT_EQ(SceneManager::zOrderForWindow(c.id, 3), c.zAtCounter3);
        const WindowRow* const row = findWindow(c.id);
        if (c.trace == nullptr) {
            EXPECT_EQ(row, nullptr);
        } else {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->id, c.id);
            EXPECT_STREQ(row->traceName, c.trace);
        }
    }
}

// Each row names its own constant, and no two screens share a trace name (the host's trace tells
// screens apart by it).
TEST(WindowTable, RowsNameTheirConstantAndTraceNamesAreDistinct) {
    EXPECT_STREQ(findWindow(WINDOW_JIAOYISUO)->name, "WINDOW_JIAOYISUO");
    std::set<std::string> traces;
    for (const WindowRow& row : window_table::kRows) {
        EXPECT_EQ(findWindow(row.id), &row) << row.name;
        EXPECT_NE(std::string(row.traceName), "") << row.name;
        EXPECT_TRUE(traces.insert(row.traceName).second) << row.name << " repeats " << row.traceName;
    }
    EXPECT_EQ(findWindow(WINDOW_EXIT_DIALOG), &window_table::kRows[window_table::kRowCount - 1]);
}

}  // namespace
