// Lists carried as one string field: declared with the field in the catalogue and the records,
// read and written in one place, and on the wire the very text that came or was set.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Net/ByteArray.h"
#include "Net/ListText.h"
#include "Net/MessageCatalogue.h"
#include "Net/Messages.h"
#include "Net/NetRecords.h"

namespace {

using net::TextList;

// Every string field that holds a list, by the list it holds; every other string is plain text.
const std::map<std::string, TextList>& listFields() {
    // Built once, on first use. The key is the field name alone, so a name must stand for the same
    // kind of list in every class that has it.
    static const std::map<std::string, TextList> fields = [] {
        std::map<std::string, TextList> all;
        for (const char* name : {"current_property", "total_property", "star_property", "set_bonus_property"}) {
            all[name] = TextList::Floats;
        }
        for (const char* name :
             {"attr_points", "soul_stones", "skill_slots", "skill_levels", "dish_levels", "dish_ranks",
              "artifact_ranks", "artifact_levels", "artifact_slots", "new_skills", "chapter_levels",
              "chapter_counts", "chapter_saved_levels", "zy_levels", "zy_counts", "jy_levels", "jy_counts",
              "rest_list", "guide_status", "guide_item_status", "mission_status", "mission_values",
              "story_status", "locked_heads", "clicked_heads", "achieve_levels", "achieve_counts",
              "achieve_claimed"}) {
            all[name] = TextList::Ints;
        }
        all["good_boxes"] = TextList::Texts;
        all["common_boxes"] = TextList::Texts;
        return all;
    }();
    return fields;
}

// Checks both directions: a name in the table must be declared with its list, and any other field
// must be declared as None. Names found are added to `seen` so that the caller can spot table
// entries that match no field. It does not descend into record fields.
void expectDeclared(const std::string& owner, const net::FieldInfo* fields, int count, std::set<std::string>& seen) {
    for (int i = 0; i < count; ++i) {
        const net::FieldInfo& field = fields[i];
        const auto found = listFields().find(field.name);
        const TextList expected = found == listFields().end() ? TextList::None : found->second;
        EXPECT_EQ(field.textList, expected) << owner << "." << field.name;
        if (expected != TextList::None) {
            EXPECT_EQ(field.type, net::WireType::String) << owner << "." << field.name;
            seen.insert(field.name);
        }
    }
}

TEST(ListText, EveryListFieldIsDeclaredWithItsListAndStaysAStringOnTheWire) {
    std::set<std::string> seen;
    for (const net::MessageInfo& info : net::messageCatalogue()) {
        expectDeclared(info.name, info.fields, info.fieldCount, seen);
    }
    // This record's fields are checked separately, since the catalogue loop looks only at the
    // messages' own fields.
    const net::RecordInfo& profile = obj_rank_playerinfo::kInfo;
    expectDeclared(profile.name, profile.fields, profile.fieldCount, seen);
    // Without this a misspelt or outdated name in the table would go unnoticed, because the checks
    // above start from the declared fields.
    for (const auto& [name, form] : listFields()) {
        EXPECT_EQ(seen.count(name), 1u) << name << " is declared nowhere";
    }
}

TEST(ListText, ReadsAndWritesTheOneForm) {
    struct IntCase {
        std::string text;
        std::vector<int> values;
    };
    // Reading is lenient: the braces may be missing, and text after the closing one is ignored. An
    // empty or non-numeric piece becomes 0 rather than being dropped, so later values keep their
    // index: "{1,,x,4}" gives 1, 0, 0, 4.
    const IntCase ints[] = {
        {"", {}},         {"{}", {}},           {"{7}", {7}},         {"{1,-2,3}", {1, -2, 3}},
        {"1,2", {1, 2}},  {"{1,,x,4}", {1, 0, 0, 4}}, {"{5,6", {5, 6}}, {"{1,2}junk", {1, 2}},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(net::wt::ints(c.text).values(), c.values) << c.text;
    }
    // An empty list is written as an empty string, not as "{}", though both read back as empty.
    EXPECT_EQ(net::wt::ints(std::vector<int>{}).text(), "");
    EXPECT_EQ(net::wt::ints(std::vector<int>{1, -2, 3}).text(), "{1,-2,3}");
    // Floats are written with one decimal, so writing can lose precision: 2 becomes "2.0" and
    // -0.25 becomes "-0.2".
    EXPECT_EQ(net::wt::floats(std::vector<float>{1.5f, 2.f, -0.25f}).text(), "{1.5,2.0,-0.2}");
    EXPECT_EQ(net::wt::floats("{1.5,2,x}").values(), (std::vector<float>{1.5f, 2.f, 0.f}));

    struct TextCase {
        std::string text;
        std::vector<std::string> pieces;
    };
    // Texts are split at semicolons only; braces, commas and bars stay inside a piece. Empty
    // pieces count, even after a trailing semicolon, so "a;;b;" has four and joins back to the
    // same text.
    const TextCase texts[] = {
        {"", {}},
        {"{2,50,0}", {"{2,50,0}"}},
        {"{0,1005,1}|{1,20001,3};{2,0,50}", {"{0,1005,1}|{1,20001,3}", "{2,0,50}"}},
        {"a;;b;", {"a", "", "b", ""}},
    };
    for (const TextCase& c : texts) {
        EXPECT_EQ(net::wt::texts(c.text).values(), c.pieces) << c.text;
        if (!c.pieces.empty()) {
            EXPECT_EQ(net::wt::texts(c.pieces).text(), c.text);
        }
    }
    EXPECT_EQ(net::wt::texts(std::vector<std::string>{}).text(), "");
}

// What came off the wire goes back out byte for byte, however it is written; what a service sets
// from values goes out in the one form.
TEST(ListText, TheWireCarriesTheTextAsItIs) {
    // None of the first four is what writing from values would give: braces missing, a space
    // inside, a number too big for a 32-bit int, no list at all. A field that parsed and rewrote
    // its text would change them.
    for (const char* text : {"1,2,3", "{1, 2}", "{9999999999}", "garbage", ""}) {
        req_skill_upgrade sent;
        sent.skill_levels = text;
        std::vector<char> bytes(256);
        ByteArray out(bytes.data(), static_cast<int>(bytes.size()));
        sent.encode(out);
        // The reader ends at the write position, not at the 256 bytes of the buffer, so it sees
        // just what was encoded. The int before the text is the class's other field, still 0.
        ByteArray in(bytes.data(), out.writePosition(), ByteArray::ReadOnly{});
        EXPECT_EQ(in.read_int(), 0);
        EXPECT_EQ(in.read_string(), text);

        ByteArray again(bytes.data(), out.writePosition(), ByteArray::ReadOnly{});
        req_skill_upgrade back;
        back.decode(again);
        EXPECT_EQ(back.skill_levels, text);
        EXPECT_EQ(back.tostring(), sent.tostring());
    }
    req_skill_upgrade fromValues;
    // Assigning values instead of text writes the list form at once, with braces and no spaces.
    fromValues.skill_levels = std::vector<int>{3, 0, 12};
    EXPECT_EQ(fromValues.tostring(), "req_skill_upgrade{0,'{3,0,12}',}");
}

}  // namespace
