// The validator of the sample data set in Data/Config: every file parses and has its shape, row
// names follow the key convention, every column a reader needs is there with its type, the text
// ids the screens quote exist with the printf arguments they are given, and ids that one table
// names exist in the table they point at. Skins, skeletons, sounds and images that rows name are
// checked against the files present; the missing ones are reported in one list, not failed, since
// those files come with the screens and scenes that use them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableSchema.h"
#include "Config/TextIds.h"
#include "ConfigFixture.h"
#include "Engine/FileUtils.h"
#include "Engine/JsonParse.h"
#include "Engine/Node.h"
#include "Engine/Ref.h"
#include "Engine/UIHelper.h"
#include "Engine/UILayoutLoader.h"

namespace {

// Cuts out the part between the last slash and the last dot: "Config/TblItem.json" has its slash
// at 6 and its dot at 14, so 7 characters from 7 give "TblItem". A path without a slash works too,
// because npos + 1 wraps to 0.
std::string stemOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    return path.substr(slash + 1, dot - slash - 1);
}

// Every integer written in a column: numbers as they are, texts cut at any of ",|{}\n&*;".
std::vector<long> idsIn(const rapidjson::Value* value) {
    // A missing column arrives as null and gives an empty list, the same as a value that is
    // neither number nor text. Callers that only loop over the result then check nothing, so those
    // that need a fixed count test the size themselves.
    std::vector<long> ids;
    if (value == nullptr) {
        return ids;
    }
    if (value->IsNumber()) {
        // Goes through double because a whole number may be written as 101.0 in the JSON; the cast
        // drops any fraction.
        ids.push_back(static_cast<long>(value->GetDouble()));
        return ids;
    }
    if (!value->IsString()) {
        return ids;
    }
    std::string piece;
    // The added bar ends the last piece, so the loop needs no second flush after it. "{1,101}"
    // becomes "{1,101}|" and yields 1 and 101; the brace next to a separator only flushes an empty
    // piece, which is skipped.
    const std::string text = std::string(value->GetString()) + "|";
    for (const char c : text) {
        if (std::string(",|{}\n&*;").find(c) != std::string::npos) {
            if (!piece.empty() && piece != "NA") {
                // strtol takes the leading number and ignores what follows, and gives 0 for a
                // word. This reader therefore collects ids but does not check the form of the
                // text; intsOf is the strict one.
                ids.push_back(std::strtol(piece.c_str(), nullptr, 10));
            }
            piece.clear();
        } else {
            piece += c;
        }
    }
    return ids;
}

// The texts of a column cut at line feeds and "|", without "NA" and empty pieces.
std::vector<std::string> namesIn(const rapidjson::Value* value) {
    std::vector<std::string> names;
    if (value == nullptr || !value->IsString()) {
        return names;
    }
    std::string piece;
    // The added line feed flushes the last name, as the bar does in idsIn. "a|NA\nb" gives "a" and
    // "b", so positions are lost here; a test that compares columns line by line uses cut instead.
    const std::string text = std::string(value->GetString()) + "\n";
    for (const char c : text) {
        if (c == '\n' || c == '|') {
            if (!piece.empty() && piece != "NA") {
                names.push_back(piece);
            }
            piece.clear();
        } else {
            piece += c;
        }
    }
    return names;
}

// The conversions of a printf format in order, one letter each ("%%" is no conversion).
std::string conversionsOf(const std::string& format) {
    std::string letters;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        // Skips flags, width, precision and the l and h modifiers to reach the letter, so "%5.1f"
        // counts as "f" and "%ld" as "d". A blank is one of the flags, so a literal percent sign
        // has to be written "%%": "100% done" would count as a "d" conversion.
        std::size_t j = i + 1;
        while (j < format.size() && std::string("-+ #0123456789.lh").find(format[j]) != std::string::npos) {
            ++j;
        }
        if (j < format.size() && format[j] != '%') {
            // "%i" and "%d" take the same argument, so both are written as "d" and an expected
            // list needs only one spelling.
            letters += format[j] == 'i' ? 'd' : format[j];
        }
        // Continues after the conversion letter. For "%%" this steps over the second sign, which
        // would otherwise start a conversion of its own and swallow the text behind it.
        i = j;
    }
    return letters;
}

// Gives the tests access to tables by their bare name. Everything goes through table(), so a name
// that no accessor reads fails the test instead of passing with nothing checked.
class DataSetTest : public ConfigFixture {
protected:
    // Finds the accessor whose path is built from the name and opens the file through the shared
    // reader. The lookup is a linear scan on each call, which is why tests that use one table
    // often keep the returned reference.
    const rapidjson::Document& table(const std::string& name) {
        for (const TableFile& file : ConfigDataCenter::tableFiles()) {
            if (file.path == "Config/" + name + ".json") {
                return JsonReader::instance()->open(file.path, file.root());
            }
        }
        ADD_FAILURE() << "no such table " << name;
        // The failure above does not stop the test, so the caller still needs a document to refer
        // to. An empty object has no rows, and the static keeps the reference valid after the
        // return.
        static const rapidjson::Document none(rapidjson::kObjectType);
        return none;
    }

    // Calls `visit(row name, row)` for every row of a table (a single table is its own row).
    void forEachRow(const std::string& name, const std::function<void(const std::string&, const rapidjson::Value&)>& visit) {
        const rapidjson::Document& document = table(name);
        // The members of this table are columns, not rows. Without this branch each column would
        // be handed to the visitor as if it were a row.
        if (name == "WebHeroProperty") {
            visit("(single)", document);
        } else if (document.IsArray()) {
            for (rapidjson::SizeType i = 0; i < document.Size(); ++i) {
                // Array rows are labelled by position, "[0]", "[1]" and so on, while object rows
                // below keep their key, such as "101.0". A visitor may turn the label into an id
                // with atol only for object tables, since "[3]" would read as 0.
                visit("[" + std::to_string(i) + "]", document[i]);
            }
        } else {
            for (const auto& member : document.GetObject()) {
                visit(member.name.GetString(), member.value);
            }
        }
    }

    bool hasRow(const std::string& name, long id) {
        const rapidjson::Document& document = table(name);
        if (document.IsArray()) {
            // In an array table the id is the position, so the ids run from 0 to Size() - 1. The
            // sign is tested before the cast to the unsigned index type.
            return id >= 0 && static_cast<rapidjson::SizeType>(id) < document.Size();
        }
        return ConfigDataCenter::findRow(document, static_cast<double>(id)) != nullptr;
    }
};

// Matches accessors and schemas in both directions. The text is read and parsed here, apart from
// the shared reader, so a syntax error is reported with its reason. A missing schema or an
// unreadable file ends the test, while column problems are collected over the tables.
TEST_F(DataSetTest, EveryFileHasItsShapeRowKeysAndColumns) {
    std::set<std::string> files;
    for (const TableFile& file : ConfigDataCenter::tableFiles()) {
        const std::string name = stemOf(file.path);
        files.insert(name);
        const TableSchema* const schema = config::findSchema(name);
        ASSERT_NE(schema, nullptr) << "no schema for " << name;
        EXPECT_EQ(schema->shape, file.shape) << name;
        std::string text;
        ASSERT_TRUE(engine::FileUtils::getInstance()->readText(file.path, text)) << file.path;
        engine::JsonDocument document;
        std::string error;
        ASSERT_TRUE(document.parse(text, error)) << file.path << ": " << error;
        for (const std::string& problem : config::checkTable(document.root(), *schema)) {
            ADD_FAILURE() << problem;
        }
    }
    // The first loop cannot notice a schema left behind after its accessor is gone, because it
    // walks the accessors. This one walks the schemas and looks each up in the names gathered
    // above.
    for (const TableSchema& schema : config::tableSchemas()) {
        EXPECT_EQ(files.count(schema.file), 1u) << schema.file << " has a schema but no accessor reads it";
    }
}

TEST_F(DataSetTest, EveryQuotedTextIdExistsWithTheArgumentsItsScreenPasses) {
    // The one list of text ids: each is a row of its table, and its text takes exactly the printf
    // arguments the list says the code fills in.
    for (const textid::Entry& entry : textid::kAll) {
        // The two text tables differ in their name and in the column that holds the text, so one
        // flag has to choose both.
        const bool message = entry.table == textid::Table::Message;
        const char* const tableName = message ? "TblMessage" : "TabText";
        const rapidjson::Value* row = ConfigDataCenter::findNamedRow(table(tableName), entry.id);
        ASSERT_NE(row, nullptr) << tableName << " has no " << entry.id;
        const std::string text = config::readStr(row, message ? "Content_CN" : "TextCN");
        // The order of the conversions counts as well as their number: a text with "%s" before
        // "%d" gives "sd" and fails against "ds", because printf takes its arguments by position.
        EXPECT_EQ(conversionsOf(text), entry.conversions) << entry.id << ": " << text;
    }
    for (const char* scene : {"select", "play", "rest", "wushenjie"}) {
        EXPECT_NE(ConfigDataCenter::findNamedRow(table("TblPreloadAni"), scene), nullptr) << scene;
    }
    for (const char* sound : {"sound_click", "sound_ui_show", "sound_ui_close", "music_logo", "music_main",
                              "music_game_rest", "music_game_wushenjie", "role_sound_run", "role_sound_die",
                              "role_sound_grade", "role_sound_attack1", "role_sound_gethit"}) {
        EXPECT_NE(ConfigDataCenter::findNamedRow(table("TabSound"), sound), nullptr) << sound;
    }
    // These two counts also fix the shape, since Size() is for arrays and MemberCount() for
    // objects. Adding a skill or a hero level means changing the number here.
    EXPECT_EQ(table("TblSkill").Size(), 11u);
    EXPECT_EQ(table("TblHeroLevel").MemberCount(), 100u);
    EXPECT_NE(ConfigDataCenter::findRow(table("TblServerTable"), 0), nullptr);
    EXPECT_NE(ConfigDataCenter::findRow(table("TblGameXZAndWDScene"), 3), nullptr);
    EXPECT_NE(ConfigDataCenter::findRow(table("TblGameXZAndWDScene"), 4), nullptr);
}

TEST_F(DataSetTest, IdsNamedByOneTableExistInTheTableTheyPointAt) {
    // One link between tables: the integers found in `column` of `table` are ids of rows in
    // `target`.
    struct Reference {
        const char* table;
        const char* column;
        const char* target;
    };
    // A new link needs one line here. The column may hold nothing but ids, because idsIn takes
    // every number in it; columns that mix ids with types or counts are checked separately further
    // down. A table may point at itself, as "tupoId" of TblXingzhouItem does.
    const std::vector<Reference> references{
        {"WebHeroProperty", "AniList", "TblAnimation"},     {"WebHeroProperty", "EquipList", "TblEquip"},
        {"TblMonsterSkin", "BaseAniList", "TblAnimation"},  {"TblItem", "EquipPool", "TblEquip"},
        {"TblEquip", "TaozhuangID", "TblTaozhuang"},         {"TblChongzhuTable", "EquipPool", "TblEquip"},
        {"TblXingzhouItem", "tupoId", "TblXingzhouItem"},    {"TblXingzhouItem", "ronglianPoolId", "TblXingzhouItem"},
        {"TblXingzhouItem", "chongzhuPoolId", "TblXingzhouItem"}, {"TblXingzhouDiandang", "exchangePool", "TblXingzhouItem"},
        {"TblItemDiandang", "ItemID", "TblItem"},            {"TblItemDiandang", "exchangeId", "TblItem"},
        {"TblItemDuihuan", "ItemID", "TblItem"},             {"TblItemDuihuan", "exchangeId", "TblItem"},
        {"TblShenqi", "tupoItemID", "TblItem"},              {"TblShenqi", "tishengItemID", "TblItem"},
        {"TblShenqiShangzhen", "ShenqiList", "TblShenqi"},
        {"TblRolePool", "EquipId", "TblEquip"},              {"TblRolePool", "ShizhuangId", "TblEquip"},
        {"TblChapter", "PartIDList", "TblGamePart"},         {"TblGamePart", "RestLevelID", "TblGameRest"},
        {"TblGamePart", "EquipIDRect", "TblEquip"},          {"TblGamePart", "MaterialIDRect", "TblItem"},
        {"TblGamePart", "XingzhouIDRect", "TblXingzhouItem"}, {"TblGameLevelTable", "MapID", "TblChapter"},
        {"TblGameLevelTable", "PartID", "TblGamePart"},      {"TblGameLevelTable", "StoryID", "TblGameStorySystem"},
        {"TblGameLevelTable", "RestLevelID", "TblGameRest"}, {"TblGameLevelTable", "UnlockList", "TblNPCUnlockInfo"},
        {"TblGameLevelTable", "EquipIDRect", "TblEquip"},    {"TblGameLevelTable", "MaterialIDRect", "TblItem"},
        {"TblGameLevelTable", "XingzhouIDRect", "TblXingzhouItem"}, {"TblGameLevelTable", "MonsterID", "TblMonsters"},
        {"TblGameLevelTable", "MonsterAniID", "TblAnimation"}, {"TblChapterJY", "PartIDList", "TblGameJYCopy"},
        {"TblZYCopyType", "LevelIdxList", "TblGameZYCopy"},  {"TblGameJYCopy", "MonsterID", "TblMonsters_JY"},
        {"TblGameZYCopy", "MonsterID", "TblMonsters_ZY"},    {"TblGameXZCopy", "MonsterID", "TblMonsters_XZ"},
        {"TblGameWDSLCopy", "MonsterID", "TblMonsters_WDSL"}, {"TblGameGuide", "GuideItem", "TblGameGuideItem"},
        {"TblRestItem", "AniID", "TblAnimation"},            {"TblRestItem", "DialogID", "TblRestDialog"},
        {"TblGameRest", "NPCID", "TblRestItem"},             {"TblGameRest", "NPCRandomID", "TblRestItem"},
        {"TblGameRest", "RewardID", "TblRestItem"},          {"TblGameRest", "RandomEventID", "TblRestItem"},
        {"TblGameRest", "HideEventID", "TblRestItem"},       {"TblGameRest", "ChihouItem", "TblItem"},
        {"TblGameRest", "DealerItemIdPool", "TblItem"},      {"TblNPC", "NPCAniID", "TblAnimation"},
        {"TblNPC", "NPCShowAniID", "TblAnimation"},          {"TblJiaoyisuo", "ItemPool", "TblItem"},
        {"TblMonsters", "SkinIDList", "TblMonsterSkin"},     {"TblMonsters_JY", "SkinIDList", "TblMonsterSkin"},
        {"TblMonsters_ZY", "SkinIDList", "TblMonsterSkin"},  {"TblMonsters_XZ", "SkinIDList", "TblMonsterSkin"},
        {"TblMonsters_WDSL", "SkinIDList", "TblMonsterSkin"},
    };
    for (const Reference& reference : references) {
        // A copy that the visitor can change: for TblJiaoyisuo the target depends on the row, and
        // the entry in the list is only a placeholder that each of its rows replaces.
        std::string target = reference.target;
        forEachRow(reference.table, [&](const std::string& row, const rapidjson::Value& value) {
            // Braces, bars and commas are flattened, so a "MonsterID" of "1,2|3" gives 1, 2 and 3
            // and the waves do not matter here.
            std::vector<long> ids = idsIn(config::column(&value, reference.column));
            if (std::string(reference.table) == "TblJiaoyisuo") {
                const int type = config::readInt(&value, "Type");
                // The item type picks the table: 0 is equipment, 4 a TblXingzhouItem row, and
                // every other value a TblItem row.
                target = type == 0 ? "TblEquip" : type == 4 ? "TblXingzhouItem" : "TblItem";
            }
            for (const long id : ids) {
                // -1 stands for "no reference" in these columns, so it must not be looked up.
                if (id == -1) {
                    continue;
                }
                EXPECT_TRUE(hasRow(target, id))
                    << reference.table << " " << row << " " << reference.column << ": " << id << " not in " << target;
            }
        });
    }
    // Copy rewards and every reward string {type,id,count} name items of their type.
    const auto checkRewards = [&](const char* tableName, const char* column) {
        forEachRow(tableName, [&](const std::string& row, const rapidjson::Value& value) {
            const std::string text = config::readStr(&value, column);
            // Visits each opening brace in turn. "{0,5,1}|{4,101,2}" looks for row 5 in TblEquip
            // and then for row 101 in TblXingzhouItem. The step past the brace at the end of the
            // loop is needed, since find would otherwise return the same position for ever.
            std::size_t at = 0;
            while ((at = text.find('{', at)) != std::string::npos) {
                int type = -1;
                long id = 0;
                long count = 0;
                // Only groups with all three numbers are looked up; a brace that opens anything
                // else is passed over without a failure. The same goes for types other than 0, 1
                // and 4, for which the target stays null.
                if (std::sscanf(text.c_str() + at, "{%d,%ld,%ld}", &type, &id, &count) == 3) {
                    const char* target = type == 0 ? "TblEquip" : type == 1 ? "TblItem" : type == 4 ? "TblXingzhouItem"
                                                                                                      : nullptr;
                    if (target != nullptr) {
                        EXPECT_TRUE(hasRow(target, id)) << tableName << " " << row << " " << column << ": " << text;
                    }
                }
                ++at;
            }
        });
    };
    checkRewards("TblMissionItem", "GiftValue");
    checkRewards("TblChengjiuTable", "achieve");
    checkRewards("TblGameGuideItem", "PrepareItem");
    checkRewards("TblGameRest", "RewardInfo");
    checkRewards("TblGameRest", "ChihouInfo");
    // A kill mission ("MissionType" 1) counts the monsters of the skin its "MissionValue" names.
    forEachRow("TblMissionItem", [&](const std::string& row, const rapidjson::Value& value) {
        if (config::readInt(&value, "MissionType") == 1) {
            const std::vector<long> pair = idsIn(config::column(&value, "MissionValue"));
            // An ASSERT inside a visitor leaves only the visitor, so the rows after a bad one are
            // still checked. Here it also guards the index below. "{1,3}" names skin 1.
            ASSERT_EQ(pair.size(), 2u) << "TblMissionItem " << row;
            EXPECT_TRUE(hasRow("TblMonsterSkin", pair[0])) << "TblMissionItem " << row << ": skin " << pair[0];
        }
    });
    forEachRow("TblZBGShop", [&](const std::string& row, const rapidjson::Value& value) {
        const int type = config::readInt(&value, "Type");
        // Same choice of table by type as for TblJiaoyisuo, but -1 is not exempt: each shop row
        // must name an item.
        const char* target = type == 0 ? "TblEquip" : type == 4 ? "TblXingzhouItem" : "TblItem";
        EXPECT_TRUE(hasRow(target, config::readInt(&value, "ItemID"))) << "TblZBGShop " << row;
    });
    forEachRow("TblEquip", [&](const std::string& row, const rapidjson::Value& value) {
        // Entries are "base,prefix" pairs joined by bars: "10,3|20,5" looks up prefixes 3 and 5.
        // An empty text has no entries and passes, whereas "NA" fails the scan for two numbers.
        std::stringstream entries(config::readStr(&value, "SecondProperty"));
        std::string entry;
        while (std::getline(entries, entry, '|')) {
            long base = 0;
            long prefix = 0;
            ASSERT_EQ(std::sscanf(entry.c_str(), "%ld,%ld", &base, &prefix), 2) << row;
            EXPECT_TRUE(hasRow("TblEquipValue", prefix)) << "TblEquip " << row << " prefix " << prefix;
        }
    });
    // Sounds named by rows exist in the sound table.
    const auto checkSound = [&](const char* tableName, const char* column) {
        forEachRow(tableName, [&](const std::string& row, const rapidjson::Value& value) {
            const std::string sound = config::readStr(&value, column);
            // "NA" is the one way to say that a row has no sound; an empty name is looked up like
            // any other.
            if (sound != "NA") {
                EXPECT_NE(ConfigDataCenter::findNamedRow(table("TabSound"), sound.c_str()), nullptr)
                    << tableName << " " << row << " " << column << ": " << sound;
            }
        });
    };
    for (const char* tableName : {"TblChapter", "TblChapterJY", "TblZYCopyType", "TblGameXZAndWDScene"}) {
        checkSound(tableName, "SoundId");
    }
    checkSound("TblAnimation", "SoundId");
    checkSound("TblSkill", "SoundId");
}

// The cells of a text cut at `separator` (empty cells kept).
std::vector<std::string> cut(const std::string& text, char separator) {
    // Keeps the position of each cell, which the tests rely on when they compare columns line by
    // line. An empty text gives no cells at all, so front() may be taken only when the text is
    // known to hold something.
    std::vector<std::string> cells;
    std::string cell;
    std::stringstream in(text);
    while (std::getline(in, cell, separator)) {
        cells.push_back(cell);
    }
    // getline stops at the end without reporting the empty cell behind a final separator, so it is
    // added by hand: "a|b|" gives "a", "b" and "", three cells instead of two.
    if (!text.empty() && text.back() == separator) {
        cells.emplace_back();
    }
    return cells;
}

// The integers of a comma list; false when a cell is not a whole number.
bool intsOf(const std::string& text, std::vector<long>& values) {
    // The list is emptied first so a caller can reuse one vector. After a false result it may
    // still hold the numbers read before the bad cell: "101,x" leaves 101 in it.
    values.clear();
    for (const std::string& cell : cut(text, ',')) {
        char* end = nullptr;
        const long value = std::strtol(cell.c_str(), &end, 10);
        // The whole cell has to be used up, so "12x" and "1.5" are refused. The empty cell needs
        // its own test, because strtol stops at once on the closing zero and it would pass as 0;
        // this is also what refuses "1,2,".
        if (cell.empty() || *end != '\0') {
            return false;
        }
        values.push_back(value);
    }
    // An empty text is refused too, so after a true result front() and [0] can be used without
    // another check.
    return !values.empty();
}

TEST_F(DataSetTest, EveryPrefixTextTakesTheValueAndTheMaximumAsTwoTexts) {
    forEachRow("TblEquipValue", [&](const std::string& row, const rapidjson::Value& value) {
        const std::string format = config::readStr(&value, "TypeDesc");
        // Both arguments are texts, so a format with "%d" for the value fails even though the
        // count is right.
        EXPECT_EQ(conversionsOf(format), "ss") << "TblEquipValue " << row << " TypeDesc: " << format;
    });
    // Every property index a property text can be asked for names a text row without conversions.
    std::set<long> types;
    forEachRow("TblEquip", [&](const std::string&, const rapidjson::Value& value) {
        // Only the first cell of each line is a property index: "3,120" adds 3. Lines that do not
        // start with a number, such as "NA", add nothing.
        for (const std::string& line : cut(config::readStr(&value, "MainProperty"), '\n')) {
            std::vector<long> pair;
            if (intsOf(cut(line, ',').front(), pair)) {
                types.insert(pair.front());
            }
        }
    });
    forEachRow("TblProperty", [&](const std::string&, const rapidjson::Value& value) {
        // The first number of the brace list is the property index, so "{1,3}" adds 1 and the 3 is
        // ignored.
        types.insert(idsIn(config::column(&value, "AddProperty")).front());
    });
    for (const long type : types) {
        // The name row is found by a built key: property 3 is looked up as "item3". The set drops
        // repeats, so a missing name is reported once and not for each item that has the property.
        const std::string id = "item" + std::to_string(type);
        const rapidjson::Value* const row = ConfigDataCenter::findNamedRow(table("TabText"), id.c_str());
        ASSERT_NE(row, nullptr) << "property " << type << " has no name " << id;
        EXPECT_EQ(conversionsOf(config::readStr(row, "TextCN")), "") << id;
    }
}

TEST_F(DataSetTest, ArtifactsAndDishesFillTheLoginListsWithEveryStep) {
    // The login lists carry seven artifacts and three dishes, one per row.
    const rapidjson::Document& artifacts = table("TblShenqi");
    const rapidjson::Document& dishes = table("TblCook");
    ASSERT_EQ(artifacts.Size(), 7u);
    ASSERT_EQ(dishes.Size(), 3u);
    for (rapidjson::SizeType a = 0; a < artifacts.Size(); ++a) {
        const rapidjson::Value& row = artifacts[a];
        // The three columns are aligned by position: entry k of the formats is filled from entry k
        // of the base values and raised by entry k of the steps, hence the equal sizes demanded
        // below.
        const std::vector<std::string> formats = cut(config::readStr(&row, "xiedaiShuxing"), '|');
        const std::vector<std::string> bases = cut(config::readStr(&row, "xiedaiShuxingValue"), '|');
        const std::vector<std::string> steps = cut(config::readStr(&row, "xiedaiShuxingAddValue"), '|');
        EXPECT_EQ(bases.size(), formats.size()) << "artifact " << a;
        EXPECT_EQ(steps.size(), formats.size()) << "artifact " << a;
        for (const std::string& format : formats) {
            EXPECT_EQ(conversionsOf(format), "d") << "artifact " << a << ": " << format;
        }
        // The sizes above are only expected, so the loop stops at the shorter list to stay in
        // range when they differ.
        for (std::size_t k = 0; k < bases.size() && k < steps.size(); ++k) {
            std::vector<long> base;
            std::vector<long> step;
            ASSERT_TRUE(intsOf(bases[k], base) && intsOf(steps[k], step)) << "artifact " << a;
            // Each entry is "property,amount", and the step has to raise the same property as the
            // base: "3,100" with "3,10" passes, "3,100" with "4,10" fails. Property indexes run
            // from 0 to 35.
            EXPECT_TRUE(base.size() == 2 && step.size() == 2 && base[0] == step[0] && base[0] >= 0 && base[0] < 36)
                << "artifact " << a << ": " << bases[k] << " / " << steps[k];
        }
        EXPECT_EQ(cut(config::readStr(&row, "AniName"), '\n').size(), 6u) << "artifact " << a << ": locked and 5 wakes";
        EXPECT_EQ(cut(config::readStr(&row, "LevelImg"), '\n').size(), 5u) << "artifact " << a;
        const std::string cost = config::readStr(&row, "unlockCost");
        std::vector<long> price;
        // The order of the conditions matters: intsOf fills `price` before its size and second
        // number are read. "NA" marks an artifact without a cost; otherwise the amount, second in
        // the pair, must be positive.
        EXPECT_TRUE(cost == "NA" || (intsOf(cost, price) && price.size() == 2 && price[1] > 0)) << cost;
    }
    // Every growth step (wake 1-4, stars 1-10) has its price; ten stars is a break-through.
    for (int wake = 1; wake <= 4; ++wake) {
        for (int stars = 1; stars <= 10; ++stars) {
            // The row id packs both counters as wake * 10 + stars. Because stars start at 1 the
            // ids do not collide: wake 1 ends at 20, wake 2 starts at 21, and the last one is 50.
            const rapidjson::Value* const step = ConfigDataCenter::findRow(table("TblShenqiUpLevel"), wake * 10 + stars);
            ASSERT_NE(step, nullptr) << "no step " << wake * 10 + stars;
            // The two kinds of step are paid from different columns, so the tenth star reads the
            // item column and stars 1-9 the count column.
            EXPECT_GT(config::readInt(step, stars == 10 ? "tupoItem" : "qihunCount"), 0) << wake * 10 + stars;
        }
    }
    // Every formation pairs two different artifacts and every artifact is in one.
    std::set<long> paired;
    forEachRow("TblShenqiShangzhen", [&](const std::string& row, const rapidjson::Value& value) {
        // idsIn drops the braces, so "{0,4}" gives the two ids that are compared and collected
        // here.
        const std::vector<long> pair = idsIn(config::column(&value, "ShenqiList"));
        ASSERT_EQ(pair.size(), 2u) << row;
        EXPECT_NE(pair[0], pair[1]) << row;
        paired.insert(pair.begin(), pair.end());
        EXPECT_EQ(cut(config::readStr(&value, "xiedaiShuxingValue"), '|').size(),
                  cut(config::readStr(&value, "xiedaiShuxing"), '|').size()) << row;
        EXPECT_EQ(cut(config::readStr(&value, "aoyiEffect"), '\n').size(), 5u) << row;
        EXPECT_EQ(idsIn(config::column(&value, "EffectTime")).size(), 5u) << row;
    });
    // The set holds each id once, so its size is the number of artifacts in use. With seven
    // artifacts in pairs at least four formations are needed, and one artifact then appears twice.
    // That the ids are rows of TblShenqi is checked in the test of references.
    EXPECT_EQ(paired.size(), artifacts.Size());
    // Dishes: grades 1-4 with ten stars each; the steps of grades 1-3 name their materials.
    for (rapidjson::SizeType d = 0; d < dishes.Size(); ++d) {
        const rapidjson::Value& row = dishes[d];
        // A table inside one cell: four lines for the grades, each with ten values for the stars,
        // separated by bars.
        const std::vector<std::string> carried = cut(config::readStr(&row, "xiedaiShuxingValue"), '\n');
        ASSERT_EQ(carried.size(), 4u) << "dish " << d;
        for (const std::string& line : carried) {
            EXPECT_EQ(cut(line, '|').size(), 10u) << "dish " << d << ": " << line;
        }
        const std::vector<std::string> stars = cut(config::readStr(&row, "TishengNeedMaterial"), '\n');
        const std::vector<std::string> advance = cut(config::readStr(&row, "JinjieNeedMaterial"), '\n');
        ASSERT_GE(stars.size(), 3u) << "dish " << d;
        ASSERT_GE(advance.size(), 3u) << "dish " << d;
        for (std::size_t grade = 0; grade < 3; ++grade) {
            const std::vector<std::string> groups = cut(stars[grade], ';');
            // Going from the first to the tenth star takes nine steps, so a grade has nine groups
            // separated by semicolons, while the lines of carried values have ten cells.
            EXPECT_EQ(groups.size(), 9u) << "dish " << d << " grade " << grade + 1;
            // Star and advance materials have the same "item,count" form, so they are joined in
            // one list and checked by one loop. "12,3|15,1;12,4" is two groups and adds three
            // entries to those of the advance line.
            std::vector<std::string> entries = cut(advance[grade], '|');
            for (const std::string& group : groups) {
                const std::vector<std::string> more = cut(group, '|');
                entries.insert(entries.end(), more.begin(), more.end());
            }
            for (const std::string& entry : entries) {
                std::vector<long> pair;
                ASSERT_TRUE(intsOf(entry, pair) && pair.size() == 2) << "dish " << d << ": " << entry;
                EXPECT_TRUE(hasRow("TblItem", pair[0]) && pair[1] > 0) << "dish " << d << ": " << entry;
            }
        }
        EXPECT_EQ(idsIn(config::column(&row, "UnlockLevel")).size(), 4u) << "dish " << d;
        EXPECT_EQ(cut(config::readStr(&row, "shiyongEffectValue"), '\n').size(), 4u) << "dish " << d;
        for (const char* column : {"DuanweiDesc", "shiyongEffect", "xiedaiShuxing"}) {
            // Cut at line feeds only, so a bar inside a description stays part of the format. Each
            // line is filled with one whole number.
            for (const std::string& format : cut(config::readStr(&row, column), '\n')) {
                EXPECT_EQ(conversionsOf(format), "d") << "dish " << d << " " << column << ": " << format;
            }
        }
    }
}

TEST_F(DataSetTest, EveryAchievementHasAThresholdForEachTier) {
    // Levels 1-3 count toward thresholds 0-2: a row needs one whole positive threshold per tier,
    // rising, and one reward line per tier.
    const rapidjson::Document& rows = table("TblChengjiuTable");
    ASSERT_GE(rows.Size(), 28u) << "ids up to 27 are raised by the program";
    for (rapidjson::SizeType id = 0; id < rows.Size(); ++id) {
        const rapidjson::Value& row = rows[id];
        // Rows are reached by position in the array, so the id column has to repeat the index.
        // Inserting a row in the middle shifts the ones after it and fails here.
        EXPECT_EQ(config::readInt(&row, "id"), static_cast<int>(id));
        // The tier count is stored as text. atoi gives 0 for anything that is not a number, which
        // the next line then reports.
        const int tiers = std::atoi(config::readStr(&row, "maxlevel").c_str());
        EXPECT_GE(tiers, 3) << "achievement " << id;
        const std::vector<std::string> thresholds = cut(config::readStr(&row, "infocount"), '|');
        ASSERT_EQ(thresholds.size(), static_cast<std::size_t>(tiers)) << "achievement " << id;
        // Starting from 0 makes the first threshold positive, and the strict comparison makes the
        // rest rise: "1|5|20" passes, "5|5|20" fails on its second entry.
        long previous = 0;
        for (const std::string& text : thresholds) {
            std::vector<long> value;
            ASSERT_TRUE(intsOf(text, value) && value.size() == 1) << "achievement " << id << ": " << text;
            EXPECT_GT(value[0], previous) << "achievement " << id;
            previous = value[0];
        }
        EXPECT_EQ(cut(config::readStr(&row, "achieve"), '\n').size(), static_cast<std::size_t>(tiers)) << id;
    }
}

TEST_F(DataSetTest, PetTablesHaveTheRowsAndFormsOfThePetScreens) {
    // A reward is "type,id,count": 1 an item of the item table, 2 gold and 3 gouyu with the amount second.
    const auto isReward = [&](const std::string& text) {
        // Three numbers are needed for every kind, even where the third has no use: "1,12,3" needs
        // row 12 in TblItem and a positive count, while "2,500,0" passes on the 500 alone.
        std::vector<long> reward;
        if (!intsOf(text, reward) || reward.size() != 3) {
            return false;
        }
        return reward[0] == 1 ? hasRow("TblItem", reward[1]) && reward[2] > 0
                              : (reward[0] == 2 || reward[0] == 3) && reward[1] > 0;
    };
    const rapidjson::Document& outputs = table("TblPetSystemOutTable");
    EXPECT_EQ(outputs.MemberCount(), 3u);
    for (int kind = 0; kind < 3; ++kind) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(outputs, kind);
        ASSERT_NE(row, nullptr) << "output kind " << kind;
        const std::vector<std::string> bands = cut(config::readStr(row, "output"), '\n');
        // Kind 0 has to offer at least three bands, one per line, and the other two kinds at least
        // one. Inside a band the rewards are separated by bars.
        ASSERT_GE(bands.size(), kind == 0 ? 3u : 1u) << "output kind " << kind;
        for (const std::string& band : bands) {
            for (const std::string& reward : cut(band, '|')) {
                EXPECT_TRUE(isReward(reward)) << "output kind " << kind << ": " << reward;
            }
        }
    }
    for (int mood = 0; mood < 5; ++mood) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(table("TblPetChatRandomDataTable"), mood);
        ASSERT_NE(row, nullptr) << "mood " << mood;
        long weights = 0;
        const std::vector<std::string> events = cut(config::readStr(row, "random"), '|');
        for (std::size_t e = 0; e < events.size(); ++e) {
            std::vector<long> event;
            // An event has four numbers or more: the first is a row of TblPetShiBaAniTable, the
            // second the weight of the draw, the fourth a row of TblPetInteractionSystemTable. The
            // size is asserted because the lines below index up to 3.
            ASSERT_TRUE(intsOf(events[e], event) && event.size() >= 4) << "mood " << mood << ": " << events[e];
            weights += event[1];
            EXPECT_TRUE(hasRow("TblPetInteractionSystemTable", event[3])) << "mood " << mood << ": " << events[e];
            // The position of the event in the list is used as a row id as well as its first
            // number, so a mood with five events needs rows 0-4 in that table.
            EXPECT_TRUE(hasRow("TblPetShiBaAniTable", static_cast<long>(e))) << "mood " << mood << " event " << e;
            EXPECT_TRUE(hasRow("TblPetShiBaAniTable", event[0])) << "mood " << mood << ": " << events[e];
        }
        EXPECT_EQ(weights, 100) << "mood " << mood << ": the draw is out of 100";
    }
    // Chats are drawn from rows 0-21; interactions from the rows the mood events name.
    for (int n = 0; n < 22; ++n) {
        EXPECT_NE(ConfigDataCenter::findRow(table("TblPetChatSystemTable"), n), nullptr) << "chat " << n;
    }
    for (const char* name : {"TblPetChatSystemTable", "TblPetInteractionSystemTable"}) {
        const bool interaction = std::string(name) == "TblPetInteractionSystemTable";
        forEachRow(name, [&](const std::string& row, const rapidjson::Value& value) {
            const auto spoken = [&](const std::string& line) {
                const std::size_t colon = line.find(':');
                const std::string speaker = line.substr(0, colon);
                // Without a colon substr returns the whole line, so a bare "role" would pass as a
                // speaker; the test for the colon excludes that. "role:hello" is accepted.
                return colon != std::string::npos && (speaker == "role" || speaker == "shiba");
            };
            for (const std::string& line : cut(config::readStr(&value, "content"), '#')) {
                EXPECT_TRUE(spoken(line)) << name << " " << row << ": " << line;
            }
            // Each dialog offers two answers, so the buttons, the results and the gains all need
            // two cells.
            EXPECT_EQ(cut(config::readStr(&value, "button"), '|').size(), 2u) << name << " " << row;
            const std::vector<std::string> results = cut(config::readStr(&value, "result"), '|');
            ASSERT_EQ(results.size(), 2u) << name << " " << row;
            for (const std::string& result : results) {
                EXPECT_TRUE(spoken(result)) << name << " " << row << ": " << result;
                EXPECT_EQ(conversionsOf(result), "d") << name << " " << row << ": " << result;
            }
            const std::vector<std::string> gets = cut(config::readStr(&value, "get"), '|');
            ASSERT_EQ(gets.size(), 2u) << name << " " << row;
            for (const std::string& get : gets) {
                std::vector<long> gain;
                // The two tables use the same column in different forms: an interaction gives a
                // "type,id,count" reward, a chat a single positive number. The && parts bind
                // tighter than the ?:, so the whole last chain belongs to the chat case.
                EXPECT_TRUE(interaction ? isReward(get) : intsOf(get, gain) && gain.size() == 1 && gain[0] > 0)
                    << name << " " << row << ": " << get;
            }
        });
    }
}

TEST_F(DataSetTest, TheChaptersHoldEveryLevelKindTheSettlementDistinguishes) {
    const rapidjson::Document& levels = table("TblGameLevelTable");
    std::set<int> monsterTypes;
    std::set<int> attackTypes;
    std::set<std::pair<int, bool>> kinds;  // monster type and ranged
    bool restAfterPart = false;
    bool relayInsidePart = false;
    bool resultAtPartEnd = false;
    bool storyLevel = false;
    bool goodChest = false;
    bool commonChest = false;
    for (const rapidjson::Value& level : levels.GetArray()) {
        const int chapter = config::readInt(&level, "MapID");
        const rapidjson::Value* part = ConfigDataCenter::findRow(table("TblGamePart"), config::readInt(&level, "PartID"));
        ASSERT_NE(part, nullptr);
        const std::vector<long> levelList = idsIn(config::column(part, "LevelList"));
        // The last entry of the part's level list decides, not the highest id, so the list has to
        // be in playing order. An empty list makes no level the last one.
        const bool lastOfPart = !levelList.empty() && levelList.back() == config::readInt(&level, "LevelID");
        const int rest = config::readInt(&level, "RestLevelID");
        // Splits the ways a level can end: a rest level of its own, no rest with more levels in
        // the part, or no rest at the end of a part that has none either. The flags gather over
        // the levels, and at the end each must have been seen at least once.
        restAfterPart |= rest != -1;
        relayInsidePart |= rest == -1 && !lastOfPart;
        resultAtPartEnd |= rest == -1 && lastOfPart && config::readInt(part, "RestLevelID") == -1;
        storyLevel |= config::readStr(&level, "StoryID") != "NA";
        goodChest |= config::readInt(&level, "BaoxiangType") != 0;
        commonChest |= config::readInt(&level, "BaoxiangType") == 0;
        // Stands after the flags on purpose: those may be met by any chapter, while the monster
        // checks below are for chapter 1 alone.
        if (chapter != 1) {
            continue;
        }
        for (const long id : idsIn(config::column(&level, "MonsterID"))) {
            const rapidjson::Value* monster = ConfigDataCenter::findRow(table("TblMonsters"), static_cast<double>(id));
            ASSERT_NE(monster, nullptr);
            monsterTypes.insert(config::readInt(monster, "MonsterType"));
            for (const long skin : idsIn(config::column(monster, "SkinIDList"))) {
                // Any attack type other than 0 counts as ranged. The bool goes into the set of int
                // as 0 or 1, which is why exactly {0, 1} is expected below.
                const bool ranged =
                    config::readInt(ConfigDataCenter::findRow(table("TblMonsterSkin"), static_cast<double>(skin)),
                                    "AttackType") != 0;
                attackTypes.insert(ranged);
                kinds.insert({config::readInt(monster, "MonsterType"), ranged});
            }
        }
    }
    EXPECT_EQ(monsterTypes, (std::set<int>{0, 1, 2})) << "chapter 1 has normal, elite and boss monsters";
    EXPECT_EQ(attackTypes, (std::set<int>{0, 1})) << "chapter 1 has melee and ranged skins";
    // Three monster types times two ways of attack make six pairs. Since the types are already
    // known to be 0, 1 and 2, a count of six means that no combination is missing.
    EXPECT_EQ(kinds.size(), 6u) << "chapter 1 has melee and ranged monsters of every type";
    EXPECT_TRUE(restAfterPart && relayInsidePart && resultAtPartEnd && storyLevel && goodChest && commonChest);
    for (int chapter = 1; chapter <= 5; ++chapter) {
        const rapidjson::Value* row = ConfigDataCenter::findRow(table("TblChapter"), chapter);
        ASSERT_NE(row, nullptr) << chapter;
        int count = 0;
        for (const rapidjson::Value& level : levels.GetArray()) {
            // The comparison adds 1 for each level of the chapter. The unlock test of the elite
            // chapters uses the same column as the number of the chapter's last level, so a wrong
            // count would shift that check too.
            count += config::readInt(&level, "MapID") == chapter;
        }
        EXPECT_EQ(config::readInt(row, "ChapterCount"), count) << chapter;
    }
}

TEST_F(DataSetTest, TheChallengeDungeonHasSixTypesAndLevelsThatCanUnlock) {
    // The carousel and the upgrade hint read types 0-5, one row each; every type lists levels of
    // the level table, and every level belongs to exactly one type.
    const rapidjson::Document& types = table("TblZYCopyType");
    const rapidjson::Document& levels = table("TblGameZYCopy");
    EXPECT_EQ(types.MemberCount(), 6u);
    // How many times each level id is listed over all types; checked against the level table at
    // the end of the test.
    std::map<long, int> owners;
    long firstOfTypeZero = -1;
    for (int type = 0; type < 6; ++type) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(types, type);
        ASSERT_NE(row, nullptr) << "challenge type " << type;
        EXPECT_GT(config::readInt(row, "PlayCount"), 0) << "challenge type " << type;
        std::vector<long> ids;
        ASSERT_TRUE(intsOf(config::readStr(row, "LevelIdxList"), ids)) << "challenge type " << type;
        if (type == 0) {
            // front() is in range here because intsOf returns true only for a list with at least
            // one number.
            firstOfTypeZero = ids.front();
        }
        for (const long id : ids) {
            EXPECT_NE(ConfigDataCenter::findRow(levels, static_cast<double>(id)), nullptr)
                << "challenge type " << type << ": level " << id;
            ++owners[id];
        }
    }
    // Level 1 is the one the hint tests for the whole dungeon: the first level of type 0.
    EXPECT_NE(ConfigDataCenter::findRow(levels, 1), nullptr) << "the hint reads challenge level 1";
    EXPECT_EQ(firstOfTypeZero, 1);
    // A level unlocks at "chapter,level" of the main story, which must name a level that exists.
    const rapidjson::Document& story = table("TblGameLevelTable");
    forEachRow("TblGameZYCopy", [&](const std::string& row, const rapidjson::Value& value) {
        // Looking up an id that no type lists creates it with 0, so a forgotten level fails with 0
        // and one shared by two types, or listed twice in one, fails with 2.
        EXPECT_EQ(owners[std::atol(row.c_str())], 1) << "challenge level " << row << " belongs to one type";
        std::vector<long> condition;
        ASSERT_TRUE(intsOf(config::readStr(&value, "UnLockCondition"), condition) && condition.size() == 2)
            << "challenge level " << row;
        bool reachable = false;
        for (const rapidjson::Value& level : story.GetArray()) {
            // Chapter and level must match in the same row, so "2,5" is met only by a row with
            // MapID 2 and LevelID 5, not by two rows that have one each.
            reachable |= config::readInt(&level, "MapID") == condition[0] &&
                         config::readInt(&level, "LevelID") == condition[1];
        }
        EXPECT_TRUE(reachable) << "challenge level " << row << " unlocks at " << condition[0] << "-" << condition[1]
                               << ", which is no level of the main story";
    });
}

// The "ID" (play order) of the main-story level `chapter`-`level`, or -1 when the story has none.
long storyPosition(const rapidjson::Document& story, long chapter, long level) {
    // Turns a chapter and level into one number that can be compared across chapters. Callers
    // treat any negative result as "no such level", so the "ID" column must not be negative.
    for (const rapidjson::Value& row : story.GetArray()) {
        if (config::readInt(&row, "MapID") == chapter && config::readInt(&row, "LevelID") == level) {
            return config::readInt(&row, "ID");
        }
    }
    return -1;
}

// The integers of a "chapter,level" text, with or without braces.
bool pointOf(std::string text, std::vector<long>& point) {
    // The size test comes first because front() and back() need a text that is not empty. "{2,5}"
    // and "2,5" both give 2 and 5; "2,5,1" is refused by the size check below.
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') {
        text = text.substr(1, text.size() - 2);
    }
    return intsOf(text, point) && point.size() == 2;
}

TEST_F(DataSetTest, EliteXzAndTrialLevelsUnlockAtMainStoryLevelsInOrder) {
    const rapidjson::Document& story = table("TblGameLevelTable");
    // A condition past the end of a chapter names no level (chapter 1 has no level 101).
    EXPECT_EQ(storyPosition(story, 1, 101), -1);
    // Where a level unlocks, as a main-story play position; fails when no such level exists.
    const auto unlockOf = [&](const char* tableName, long id) -> long {
        // The failures in this lambda are reported with ADD_FAILURE and a return of -1, since the
        // ASSERT macros return without a value and cannot be used in a function that returns one.
        const rapidjson::Value* const row = ConfigDataCenter::findRow(table(tableName), static_cast<double>(id));
        if (row == nullptr) {
            ADD_FAILURE() << tableName << ": no level " << id;
            return -1;
        }
        std::vector<long> point;
        if (!pointOf(config::readStr(row, "UnLockCondition"), point)) {
            ADD_FAILURE() << tableName << " level " << id << ": unlock condition is not \"chapter,level\"";
            return -1;
        }
        const long position = storyPosition(story, point[0], point[1]);
        EXPECT_GE(position, 0) << tableName << " level " << id << " unlocks at " << point[0] << "-" << point[1]
                               << ", which is no level of the main story";
        return position;
    };
    // The main-story position at which an NPC (the gate of a dungeon screen) opens.
    const auto npcOpens = [&](long npc) -> long {
        // The result is used as the lower bound for the levels behind this gate. A value of -1
        // sets no bound, since the positions compared with it are 0 or more.
        const rapidjson::Value* const row = ConfigDataCenter::findRow(table("TblNPCUnlock"), static_cast<double>(npc));
        std::vector<long> point;
        if (row == nullptr || !pointOf(config::readStr(row, "UnlockLevel"), point)) {
            ADD_FAILURE() << "NPC " << npc << " has no unlock level";
            return -1;
        }
        return storyPosition(story, point[0], point[1]);
    };
    // Levels in the order they are played: none unlocks before the screen's NPC opens or before
    // the level played before it.
    const auto inOrder = [&](const char* tableName, const std::vector<long>& ids, long from) {
        // Equal positions are allowed, so 10, 10, 14 passes, while 10, 14, 12 fails at the third
        // level. A level without a valid position is skipped and leaves the bound as it was, so
        // one bad condition does not cause failures in the levels after it.
        long previous = from;
        for (const long id : ids) {
            const long position = unlockOf(tableName, id);
            if (position >= 0) {
                EXPECT_GE(position, previous) << tableName << " level " << id << " unlocks before the one before it";
                previous = position;
            }
        }
    };
    // atol turns a row name such as "10.0" into 10. Sorting the numbers gives the playing order;
    // sorted as text, "10.0" would come before "2.0".
    const auto idsOf = [&](const char* tableName) {
        std::vector<long> ids;
        forEachRow(tableName, [&](const std::string& row, const rapidjson::Value&) { ids.push_back(std::atol(row.c_str())); });
        std::sort(ids.begin(), ids.end());
        return ids;
    };

    // Elite chapters (gate 22): a chapter's levels in "PartIDList" order, none before the
    // main-story chapter of the same id is cleared, which is when the screen unlocks them.
    std::set<long> listed;
    forEachRow("TblChapterJY", [&](const std::string& row, const rapidjson::Value& value) {
        const long chapter = std::atol(row.c_str());
        std::string list = config::readStr(&value, "PartIDList");
        // intsOf does not accept braces, so they are cut off first. The list is not sorted,
        // because its own order is the order of play.
        if (!list.empty() && list.front() == '{') {
            list = list.substr(1, list.size() - 2);
        }
        std::vector<long> ids;
        ASSERT_TRUE(intsOf(list, ids)) << "elite chapter " << row;
        const rapidjson::Value* const mainChapter = ConfigDataCenter::findRow(table("TblChapter"), chapter);
        ASSERT_NE(mainChapter, nullptr) << "elite chapter " << row;
        // Takes the number of levels in the chapter as the number of its last one, which holds as
        // long as the levels of a chapter are numbered from 1 without gaps. A gap makes the lookup
        // return -1 and fails the next line.
        const long cleared = storyPosition(story, chapter, config::readInt(mainChapter, "ChapterCount"));
        EXPECT_GE(cleared, 0) << "elite chapter " << row;
        // Both conditions have to be met before the first level opens, so the later position is
        // the bound: with the chapter cleared at 20 and the gate open at 12, levels may start from
        // 20.
        inOrder("TblGameJYCopy", ids, std::max(cleared, npcOpens(22)));
        listed.insert(ids.begin(), ids.end());
    });
    // The loop above sees only the levels that chapters list; this goes the other way and finds
    // rows of the level table that no chapter reaches.
    for (const long id : idsOf("TblGameJYCopy")) {
        EXPECT_EQ(listed.count(id), 1u) << "elite level " << id << " is in no elite chapter";
    }
    // The XZ tower (gate 21) floor by floor, the martial trial (gate 19) level by level.
    inOrder("TblGameXZCopy", idsOf("TblGameXZCopy"), npcOpens(21));
    inOrder("TblGameWDSLCopy", idsOf("TblGameWDSLCopy"), npcOpens(19));
}

// The level tables with the monster table their waves draw from.
struct WaveTable {
    const char* levels;
    const char* monsters;
};
const WaveTable kWaveTables[] = {{"TblGameLevelTable", "TblMonsters"}, {"TblGameJYCopy", "TblMonsters_JY"},
                                 {"TblGameZYCopy", "TblMonsters_ZY"},  {"TblGameXZCopy", "TblMonsters_XZ"},
                                 {"TblGameWDSLCopy", "TblMonsters_WDSL"}};

TEST_F(DataSetTest, EveryWaveDrawsFromMonstersThatExistWithTheirSkeletonsPreloaded) {
    // "WaveSum" waves, one "|" entry each in "MonsterID" (candidates) and "MonsterSum" (count
    // first); the monsters spawn between the two distances of "MonsterBornDIS"; "MonsterAniID"
    // preloads the skeleton of every skin a wave can draw.
    for (const WaveTable& tables : kWaveTables) {
        forEachRow(tables.levels, [&](const std::string& row, const rapidjson::Value& level) {
            const std::string where = std::string(tables.levels) + " " + row;
            // The wave count and the two lists are kept by hand in three columns. With a "WaveSum"
            // of 2, "1,2|3" is right: wave one draws from monsters 1 and 2, wave two from monster
            // 3.
            const int waves = config::readInt(&level, "WaveSum");
            const std::vector<std::string> candidates = cut(config::readStr(&level, "MonsterID"), '|');
            const std::vector<std::string> counts = cut(config::readStr(&level, "MonsterSum"), '|');
            EXPECT_GE(waves, 1) << where;
            EXPECT_EQ(candidates.size(), static_cast<std::size_t>(waves)) << where << " MonsterID";
            EXPECT_EQ(counts.size(), static_cast<std::size_t>(waves)) << where << " MonsterSum";
            for (const std::string& count : counts) {
                std::vector<long> values;
                // Only the first number of an entry is held to a minimum here; those after it just
                // have to be whole numbers. intsOf runs first, so values[0] exists when it is
                // read.
                EXPECT_TRUE(intsOf(count, values) && values[0] >= 1) << where << " MonsterSum: " << count;
            }
            std::vector<long> born;
            EXPECT_TRUE(intsOf(config::readStr(&level, "MonsterBornDIS"), born) && born.size() == 2 &&
                        born[0] <= born[1]) << where << " MonsterBornDIS";
            const std::vector<long> preloaded = idsIn(config::column(&level, "MonsterAniID"));
            for (const std::string& wave : candidates) {
                std::vector<long> ids;
                ASSERT_TRUE(intsOf(wave, ids)) << where << " MonsterID: " << wave;
                for (const long id : ids) {
                    const rapidjson::Value* const monster =
                        ConfigDataCenter::findRow(table(tables.monsters), static_cast<double>(id));
                    ASSERT_NE(monster, nullptr) << where << ": monster " << id << " not in " << tables.monsters;
                    // Finding the row is not enough: one whose "ID" column is -1 must not be drawn
                    // by a wave.
                    EXPECT_NE(config::readInt(monster, "ID"), -1) << where << ": monster " << id;
                    for (const long skin : idsIn(config::column(monster, "SkinIDList"))) {
                        const rapidjson::Value* const skinRow =
                            ConfigDataCenter::findRow(table("TblMonsterSkin"), static_cast<double>(skin));
                        ASSERT_NE(skinRow, nullptr) << where << ": skin " << skin;
                        // The first of the skin's animations, the one for state 0, names the
                        // skeleton to preload. at() throws on an empty list, so a skin without
                        // animations fails the test instead of reading past the end.
                        const long skeleton = idsIn(config::column(skinRow, "BaseAniList")).at(0);
                        EXPECT_NE(std::find(preloaded.begin(), preloaded.end(), skeleton), preloaded.end())
                            << where << ": skin " << skin << " (animation " << skeleton << ") is not preloaded";
                    }
                }
            }
        });
    }
}

TEST_F(DataSetTest, EveryMonsterSkillHasItsCaptionRangeAndEffectsOfKnownCodes) {
    // A skin's skills are its animation entries 8-10 that are not -1; each has one line of
    // "SkillEffect" and of "SkillNameImg", with as many "|" variants in both, and one range in
    // "SkillAttackRound". Every effect code shows its caption icon from the boss-skill table; the
    // immunities also name their marker and hit skeletons there. Ranged skins fly their projectile.
    forEachRow("TblMonsterSkin", [&](const std::string& row, const rapidjson::Value& skin) {
        const std::string where = "TblMonsterSkin " + row;
        const std::vector<long> animations = idsIn(config::column(&skin, "BaseAniList"));
        ASSERT_EQ(animations.size(), 11u) << where << ": one animation per monster state 0-10";
        // Only the last three of the eleven entries are counted, so the size check above has to
        // come first. Entries 8-10 of 41, 42 and -1 make two skills, and the columns below then
        // need two lines each.
        const auto skills = static_cast<std::size_t>(
            std::count_if(animations.begin() + 8, animations.end(), [](long id) { return id != -1; }));
        const std::string effects = config::readStr(&skin, "SkillEffect");
        const std::string captions = config::readStr(&skin, "SkillNameImg");
        // A skin without skills has to say "NA" in both columns; an empty text is not accepted in
        // its place.
        if (skills == 0) {
            EXPECT_EQ(effects, "NA") << where;
            EXPECT_EQ(captions, "NA") << where;
        } else {
            const std::vector<std::string> effectLines = cut(effects, '\n');
            const std::vector<std::string> captionLines = cut(captions, '\n');
            ASSERT_EQ(effectLines.size(), skills) << where << " SkillEffect";
            ASSERT_EQ(captionLines.size(), skills) << where << " SkillNameImg";
            std::vector<long> ranges;
            EXPECT_TRUE(intsOf(config::readStr(&skin, "SkillAttackRound"), ranges) && ranges.size() == skills)
                << where << " SkillAttackRound";
            for (std::size_t k = 0; k < skills; ++k) {
                // Three levels of separators: lines are skills, bars separate variants and "&"
                // joins the effects of one variant. "3,10&32,2|5" has two variants, the first with
                // codes 3 and 32 and the second with code 5, so its caption line needs two images.
                const std::vector<std::string> variants = cut(effectLines[k], '|');
                EXPECT_EQ(cut(captionLines[k], '|').size(), variants.size()) << where << " skill " << k;
                for (const std::string& variant : variants) {
                    for (const std::string& entry : cut(variant, '&')) {
                        // The first number of an effect is its code and up to three more may
                        // follow. strtol stops at the comma, so "32,2" gives 32.
                        const long code = std::strtol(entry.c_str(), nullptr, 10);
                        const std::size_t numbers = cut(entry, ',').size();
                        EXPECT_TRUE(numbers >= 1 && numbers <= 4) << where << ": " << entry;
                        const rapidjson::Value* const boss =
                            ConfigDataCenter::findRow(table("TblBossSkill"), static_cast<double>(code));
                        ASSERT_NE(boss, nullptr) << where << ": effect code " << code << " has no caption icon";
                        // Codes 32-36 are the immunities, which also need a marker and a hit
                        // skeleton. Two cells are demanded because both the stem and the animation
                        // name have to be there.
                        if (code >= 32 && code <= 36) {
                            for (const char* column : {"JiaobiaoAni", "hurtParticle"}) {
                                EXPECT_EQ(cut(config::readStr(boss, column), '|').size(), 2u)
                                    << "TblBossSkill " << code << " " << column << ": not \"stem|animation\"";
                            }
                        }
                    }
                }
            }
        }
        const std::vector<std::string> hits = cut(config::readStr(&skin, "EffectFile"), '\n');
        ASSERT_EQ(hits.size(), 4u) << where << " EffectFile: one entry per striking state 2, 8, 9, 10";
        for (const std::string& hit : hits) {
            // A state that strikes without an effect still keeps its line, as "NA", so that the
            // four lines stay in step with the four states.
            EXPECT_TRUE(hit == "NA" || cut(hit, '|').size() == 2) << where << " EffectFile: " << hit;
        }
        // A projectile needs a speed and a width above zero; melee skins have none, so their
        // columns are not looked at.
        if (config::readInt(&skin, "AttackType") != 0) {
            EXPECT_GT(config::readInt(&skin, "BulletMoveSpeed"), 0) << where;
            EXPECT_GT(config::readInt(&skin, "BulletWidth"), 0) << where;
        }
    });
    // Every status word a battle shows has its image row.
    for (int status = 0; status <= 23; ++status) {
        EXPECT_NE(ConfigDataCenter::findRow(table("TblBattleStatus"), status), nullptr) << "battle status " << status;
    }
}

// The tables a battle map is chosen from.
const char* const kSceneTables[] = {"TblChapter", "TblChapterJY", "TblZYCopyType", "TblGameXZAndWDScene"};

TEST_F(DataSetTest, EveryMapLineHasItsSceneEffectAndGroundImages) {
    // "MapFile", "SceneEffect" and "PreImg" are aligned by line; a "PreImg" line is two ground
    // images and two foreground images or "NA" for both.
    for (const char* tableName : kSceneTables) {
        forEachRow(tableName, [&](const std::string& row, const rapidjson::Value& scene) {
            const std::string where = std::string(tableName) + " " + row;
            const std::vector<std::string> maps = cut(config::readStr(&scene, "MapFile"), '\n');
            // An empty text gives no cells, and the size comparisons below would then pass with
            // nothing to compare.
            ASSERT_FALSE(maps.empty()) << where;
            EXPECT_EQ(cut(config::readStr(&scene, "SceneEffect"), '\n').size(), maps.size()) << where;
            const std::vector<std::string> grounds = cut(config::readStr(&scene, "PreImg"), '\n');
            ASSERT_EQ(grounds.size(), maps.size()) << where << " PreImg";
            for (const std::string& line : grounds) {
                const std::vector<std::string> images = cut(line, '|');
                ASSERT_EQ(images.size(), 4u) << where << " PreImg: " << line;
                // The two ground images are required, while the foreground pair is either complete
                // or absent: "a|b|NA|NA" and "a|b|c|d" pass, "a|b|c|NA" does not.
                EXPECT_TRUE(images[0] != "NA" && images[1] != "NA") << where << " PreImg: " << line;
                EXPECT_EQ(images[2] == "NA", images[3] == "NA") << where << " PreImg: " << line;
            }
        });
    }
}

TEST_F(DataSetTest, EveryMapLayoutHasTheParallaxLayersTheMapScrolls) {
    // The map scrolls a static backdrop and four layers, each wrapped by its own width, so each
    // is there and wider than the screen; a map not made yet is on the list of missing files.
    std::size_t checked = 0;
    for (const char* sceneTable : kSceneTables) {
        forEachRow(sceneTable, [&](const std::string& row, const rapidjson::Value& scene) {
            for (const std::string& layout : namesIn(config::column(&scene, "MapFile"))) {
                // A layout that cannot be resolved is not a failure here; the test of missing
                // files below records it under the same name.
                if (engine::ui::LayoutLoader::resolve(layout).empty()) {
                    continue;
                }
                engine::Node* const root = engine::ui::LayoutLoader::createNode(layout);
                ASSERT_NE(root, nullptr) << sceneTable << " " << row << ": " << layout;
                ++checked;
                // The backdrop does not scroll, so it only has to exist; the width is checked for
                // the four layers alone.
                EXPECT_NE(engine::ui::seekNodeByName(root, "staticLayer"), nullptr) << layout;
                for (const char* layer : {"farLayer", "farLayer_1", "middleLayer", "nearLayer"}) {
                    const engine::Node* const node = engine::ui::seekNodeByName(root, layer);
                    ASSERT_NE(node, nullptr) << layout << ": no " << layer;
                    // The screen is 640 wide, and a layer of exactly that width is refused as
                    // well.
                    EXPECT_GT(node->getContentSize().width, 640.f) << layout << " " << layer;
                    // Being found by name is not enough; a layer nested in another node would fail
                    // here.
                    EXPECT_EQ(node->getParent(), root) << layout << ": " << layer << " is not a child of the root";
                }
                // Empties the pool after each layout, so the trees of all maps are not held until
                // the end of the test. `root` and its layers must not be used after this line.
                engine::AutoreleasePool::current().drain();
            }
        });
    }
    // Layouts that do not resolve are skipped, so without this count the test would pass with no
    // map checked. A layout named by two rows counts twice.
    EXPECT_GE(checked, 2u) << "the maps of chapter 1";
}

// Every file a row names (and every image the battle draws by its own name) exists, or is on the
// list of files not made yet; a file that goes missing, or a new row naming one that does not
// exist, fails.
TEST_F(DataSetTest, FilesNamedByRowsExistOrAreListedAsNotMadeYet) {
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    std::set<std::string> missing;
    // Gathers instead of failing, so that the whole set can be compared with the list at the end.
    // The exemption for "NA" looks at the complete path, so callers that add a folder or an ending
    // have to drop "NA" before they call.
    const auto need = [&](const std::string& path) {
        if (!path.empty() && path != "NA" && !files->isFileExist(path)) {
            missing.insert(path);
        }
    };
    forEachRow("TabSound", [&](const std::string&, const rapidjson::Value& row) {
        need("Sound/" + config::readStr(&row, "fileName") + ".ogg");
    });
    const auto skeletons = [&](const char* tableName, const char* column) {
        forEachRow(tableName, [&](const std::string&, const rapidjson::Value& row) {
            for (const std::string& stem : namesIn(config::column(&row, column))) {
                // A skeleton is a pair of files, its data and its atlas, and the row names only
                // the common stem. namesIn has already removed "NA", which would otherwise become
                // "NA.json".
                need(stem + ".json");
                need(stem + ".atlas");
            }
        });
    };
    skeletons("TblAnimation", "AniFile");
    skeletons("TblPreloadAni", "SpineAniFile");
    skeletons("TblSkill", "EffectAniFile");
    skeletons("TblShenqiShangzhen", "LihuiAniFile");
    skeletons("TblShenqiShangzhen", "AoyiEffectFile");
    // "stem|animation" lines: the skeleton before the bar.
    const auto stemsBeforeTheBar = [&](const char* tableName, const char* column) {
        forEachRow(tableName, [&](const std::string&, const rapidjson::Value& row) {
            // namesIn does not fit here, because it also cuts at the bar and the animation name
            // would be looked for as a file. "fx/hit|play" needs only fx/hit.json and
            // fx/hit.atlas.
            for (const std::string& line : cut(config::readStr(&row, column), '\n')) {
                if (line != "NA") {
                    const std::string stem = cut(line, '|').front();
                    need(stem + ".json");
                    need(stem + ".atlas");
                }
            }
        });
    };
    stemsBeforeTheBar("TblMonsterSkin", "EffectFile");
    stemsBeforeTheBar("TblBossSkill", "JiaobiaoAni");
    stemsBeforeTheBar("TblBossSkill", "hurtParticle");
    const auto images = [&](const char* tableName, std::initializer_list<const char*> columns) {
        forEachRow(tableName, [&](const std::string&, const rapidjson::Value& row) {
            for (const char* column : columns) {
                // These columns hold complete paths, so nothing is added. Cutting at both line
                // feeds and bars covers single images as well as columns such as "SkillNameImg"
                // and "PreImg", which hold several.
                for (const std::string& path : namesIn(config::column(&row, column))) {
                    need(path);
                }
            }
        });
    };
    images("TblItem", {"IconImg"});
    images("TblEquip", {"IconImg"});
    images("TblXingzhouItem", {"IconImg"});
    images("TblSkill", {"IconImg", "IconDis"});
    images("TblMonsterSkin", {"IconImg"});
    images("TblChapter", {"IconFile"});
    images("TblUPLevelTips", {"IconFile"});
    images("TblMonsterSkin", {"SkillNameImg"});
    images("TblBossSkill", {"NameImg"});
    images("TblBattleStatus", {"NameImg"});
    // The battle's digit atlases (damage by type, critical, heal) and the monsters' HP bar.
    for (const char* image : {"res/shuzi/shuzi_jianxue.png", "res/shuzi/shuzi_bing.png", "res/shuzi/shuzi_huo.png",
                              "res/shuzi/shuzi_leidian.png", "res/shuzi/shuzi_du.png", "res/shuzi/shuzi_baoji.png",
                              "res/shuzi/shuzi_jiaxue.png", "res/zhandou/zhandou_gw_xuetiao_1.png",
                              "res/zhandou/zhandou_gw_xuetiao_2.png"}) {
        need(image);
    }
    // Maps: the layout of each line (found as the layout loader finds it), its scene effect and
    // its ground and foreground images.
    for (const char* sceneTable : kSceneTables) {
        images(sceneTable, {"PreImg", "SceneEffect"});
        forEachRow(sceneTable, [&](const std::string&, const rapidjson::Value& row) {
            for (const std::string& layout : namesIn(config::column(&row, "MapFile"))) {
                if (engine::ui::LayoutLoader::resolve(layout).empty()) {
                    // Layouts are recorded by the name in the row, not by a resolved path, so the
                    // line in the list has to be written the same way.
                    missing.insert(layout);
                }
            }
        });
    }
    images("TblHeroIcon", {"head", "upframe"});
    std::set<std::string> notMadeYet;
    // The macro is a string literal that the compiler joins with the path behind it, so the list
    // is read from the source tree whatever the working directory is.
    std::ifstream listed(QEL_SOURCE_DIR "/Tests/Config/data_files_not_made_yet.txt");
    ASSERT_TRUE(listed.good());
    for (std::string line; std::getline(listed, line);) {
        // Blank lines and lines that begin with "#" are notes. The others are compared letter by
        // letter with the gathered paths, so a trailing blank makes an entry match nothing.
        if (!line.empty() && line[0] != '#') {
            notMadeYet.insert(line);
        }
    }
    for (const std::string& path : missing) {
        EXPECT_EQ(notMadeYet.count(path), 1u) << path << " is named by a table and does not exist";
    }
    for (const std::string& path : notMadeYet) {
        // An entry that is no longer needed is only printed and does not fail, so adding a
        // finished file does not break the test before the list is updated.
        if (missing.count(path) == 0) {
            std::printf("%s exists now (or no row names it): its line can go\n", path.c_str());
        }
    }
}

}  // namespace

namespace {

// The first row of a parsed table (the document itself for a single table), or null.
rapidjson::Value* firstRow(rapidjson::Document& document, TableShape shape) {
    // A single table has no rows; its columns sit at the top level, so the document itself plays
    // the row.
    if (shape == TableShape::Single) {
        return &document;
    }
    if (document.IsArray()) {
        return document.Empty() ? nullptr : &document[0];
    }
    // Takes the first row in file order, whatever its id. The result points into the document, so
    // it is valid only while the document lives and its rows are not moved.
    return document.ObjectEmpty() ? nullptr : &document.MemberBegin()->value;
}

// A shipped file with one cell of its first row replaced by `cell` (JSON text; "" removes the
// column), checked against its schema from the one list.
std::vector<std::string> problemsWithCell(const char* file, const char* column, const std::string& cell) {
    // Parses its own copy of the file, so the changed cell does not reach the tables that other
    // tests open through the shared reader.
    const TableSchema* const schema = config::findSchema(file);
    std::string text;
    engine::JsonDocument document;
    std::string error;
    if (schema == nullptr || !engine::FileUtils::getInstance()->readText(std::string("Config/") + file + ".json", text) ||
        !document.parse(text, error)) {
        // Failures to load are returned as a problem text, so they show up as a mismatch in the
        // calling test with the reason in the message.
        return {std::string("cannot read ") + file};
    }
    rapidjson::Document& root = document.root();
    rapidjson::Value* const row = firstRow(root, schema->shape);
    if (row == nullptr) {
        return {std::string(file) + " has no row"};
    }
    // Removed even when a new cell follows, because AddMember does not look for an existing name
    // and would leave two columns of the same name. Removing a column that is not there does
    // nothing.
    row->RemoveMember(column);
    if (!cell.empty()) {
        // Parsed with the allocator of the document, so the texts of the new cell live as long as
        // the table. `value` itself ends with this block, while the table is checked after it.
        rapidjson::Document value(&root.GetAllocator());
        value.Parse(cell.c_str());
        row->AddMember(rapidjson::Value(column, root.GetAllocator()), rapidjson::Value(value, root.GetAllocator()),
                       root.GetAllocator());
    }
    // Checks the complete table and not just the changed row, so the expected single problem also
    // requires that the rest of the shipped file has none.
    return config::checkTable(root, *schema);
}

}  // namespace

TEST_F(ConfigFixture, TheValidatorReportsACellOfTheWrongKindFromTheOneSchema) {
    struct Case {
        const char* file;
        const char* column;
        const char* cell;  // JSON; "" leaves the column out
        const char* problem;  // the one problem reported, or "" for none
    };
    // The row names in the messages, such as "101.0", are those of the first row in the shipped
    // files, so reordering a file changes the expected text. The cases also fix the finer rules:
    // null counts as a missing column, 2.9 is a valid number, and "NA" is allowed for
    // "chongzhuPoolId" but not for "ronglianPoolId".
    const Case cases[] = {
        {"TblAttrPoints", "NeedPoints", R"("1")", "TblAttrPoints 0.0 NeedPoints: not a number"},
        {"TblAttrPoints", "NeedPoints", "", "TblAttrPoints 0.0: no column NeedPoints"},
        {"TblAttrPoints", "NeedPoints", "null", "TblAttrPoints 0.0: no column NeedPoints"},
        {"TblAttrPoints", "NeedPoints", "2.9", ""},
        {"TblTips", "TipsContent", "7", "TblTips [0] TipsContent: not a text"},
        {"TblProperty", "AddProperty", R"("{1,x}")", "TblProperty 0.0 AddProperty: not a brace list of numbers"},
        {"TblProperty", "AddProperty", R"("1,3")", "TblProperty 0.0 AddProperty: not a brace list of numbers"},
        {"TblProperty", "AddProperty", R"("")", ""},
        {"TblXingzhouItem", "chongzhuPoolId", R"("NA")", ""},
        {"TblXingzhouItem", "ronglianPoolId", R"("NA")",
         "TblXingzhouItem 101.0 ronglianPoolId: not a brace list of numbers"},
        {"WebHeroProperty", "BodyRect", R"("{80}")", "WebHeroProperty BodyRect: not a size {w,h}"},
        {"WebHeroProperty", "Blood", R"({"a":1})", "WebHeroProperty Blood: not a number"},
        {"TblTishengTip", "currPosition", R"("{160,420}")", "TblTishengTip 0.0 currPosition: not a point [x,y]"},
        {"TblMonsterSkin", "BodyRect", R"("[140,220]")", "TblMonsterSkin 1.0 BodyRect: not a size {w,h}"},
        {"TblMissionItem", "MissionValue", R"("{1,3}")", ""},
        {"TblMissionItem", "MissionValue", "[1,3]", "TblMissionItem [0] MissionValue: neither number nor text"},
    };
    for (const Case& c : cases) {
        // "" stands for an empty list, not for a list with one empty text, so a case without a
        // problem fails as soon as anything is reported.
        const std::vector<std::string> expected =
            *c.problem == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.problem};
        EXPECT_EQ(problemsWithCell(c.file, c.column, c.cell), expected) << c.file << " " << c.column << " = " << c.cell;
    }
}

// Needs no fixture, because the tables are written out in the cases and no data file is opened.
// Only the schemas are the real ones.
TEST(TableSchema, TheValidatorReportsShapesAndRowNamesTheSchemaDoesNotAllow) {
    struct Case {
        const char* file;
        const char* json;
        std::vector<std::string> problems;
    };
    // The expected lists are complete, so a shape error must be reported alone, with no column
    // problems after it. The key "3" is refused where "3.0" is accepted. An empty object is an
    // error for TblAttrPoints but the one allowed content for TblFugui, which no code reads.
    const Case cases[] = {
        {"TblTips", R"({"0.0":{"TipsContent":"a"}})", {"TblTips: the top level is not an array"}},
        {"TblAttrPoints", R"([{"NeedPoints":1}])", {"TblAttrPoints: the top level is not an object"}},
        {"TblAttrPoints", R"({"3":{"NeedPoints":1}})",
         {"TblAttrPoints: row 3 is not named by the \"%0.1f\" text of an id"}},
        {"TblAttrPoints", R"({"3.0":5})", {"TblAttrPoints 3.0: the row is not an object"}},
        {"TblAttrPoints", R"({})", {"TblAttrPoints: no rows"}},
        {"TblMessage", R"({"Dialog9":{"Content_CN":"x"}})", {}},  // named rows keep their names
        {"TblFugui", R"({})", {}},
        {"TblFugui", R"({"1.0":{}})", {"TblFugui: no code reads it, so it is kept as {}"}},
    };
    for (const Case& c : cases) {
        const TableSchema* const schema = config::findSchema(c.file);
        ASSERT_NE(schema, nullptr) << c.file;
        // A new document for each case, so nothing of the table before it is left when the next
        // one is checked.
        engine::JsonDocument document;
        std::string error;
        ASSERT_TRUE(document.parse(c.json, error)) << c.json;
        EXPECT_EQ(config::checkTable(document.root(), *schema), c.problems) << c.file << " " << c.json;
    }
}
