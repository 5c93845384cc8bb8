#include <gtest/gtest.h>

#include <climits>

#include "Logic/NumberLists.h"

// "index,value" cells: the index is truncated toward zero and clamped, so a damaged cell never
// gives an index out of the int range.
TEST(NumberLists, IndexValueCells) {
    const struct { const char* text; bool read; int index; float value; } cases[] = {
        {"3,1.5", true, 3, 1.5f},
        {"{2.9,4}", true, 2, 4.f},
        {"-2.9,1", true, -2, 1.f},
        {"2222222222*,-;", true, INT_MAX, 0.f},
        {"-9999999999,2", true, INT_MIN, 2.f},
        {"7", false, 0, 0.f},
        {"", false, 0, 0.f},
    };
    for (const auto& c : cases) {
        int index = 0;
        float value = 0.f;
        EXPECT_EQ(logic::readIndexValuePair(c.text, index, value), c.read) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }
}
