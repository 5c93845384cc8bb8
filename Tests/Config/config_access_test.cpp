// The table access layer: typed column reads, the document cache, the accessor list, the level
// list, the hero stats, unusable files and encrypted copies.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include <rapidjson/document.h>

#include "Config/ConfigDataCenter.h"
#include "Config/GameLevel.h"
#include "Config/HeroProperty.h"
#include "Config/JsonReader.h"
#include "Config/JsonWraper.h"
#include "ConfigFixture.h"
#include "Engine/FileUtils.h"
#include "Engine/Log.h"

namespace {

// Rows taken from the document point into it, so the tests keep it in a variable for as long as
// they use them.
rapidjson::Document parse(const char* text) {
    rapidjson::Document document;
    document.Parse(text);
    return document;
}

// Passes a value, or null, straight to the wrapper, so column reads can be tested without a table
// file.
class Row : public JsonWraper<Entity> {
public:
    explicit Row(const rapidjson::Value* value) : JsonWraper<Entity>(value) {}
};

// Counts error lines while it lives.
using ErrorCounter = testsupport::LogCapture;

}  // namespace

TEST(JsonWraperTest, ColumnsReadAsTheirKindOrTheDefault) {
    const rapidjson::Document row = parse(
        R"({"up":2.9,"down":-2.9,"int":7,"three":3.0,"text":"12","null":null,"yes":true,)"
        R"("big":1e20,"small":-1e20,"list":[1],"uint":4294967295})");
    const Row wrap(&row);
    struct IntCase {
        const char* key;
        int expected;
    };
    // Fractions are cut toward zero and numbers beyond int stop at its limits, so 4294967295 reads
    // as INT_MAX. Text is not converted: "12" gives the default, as do null, true, a list and a
    // missing column. The default -5 matches no stored number, so it cannot be mistaken for a
    // value that was read.
    for (const IntCase& c : std::vector<IntCase>{{"up", 2}, {"down", -2}, {"int", 7}, {"three", 3},
                                                  {"text", -5}, {"null", -5}, {"missing", -5}, {"yes", -5},
                                                  {"list", -5}, {"big", INT_MAX}, {"small", INT_MIN},
                                                  {"uint", INT_MAX}}) {
        EXPECT_EQ(wrap.queryInt(c.key, -5), c.expected) << c.key;
    }
    EXPECT_FLOAT_EQ(wrap.queryFloat("up", 1.5f), 2.9f);
    // A column stored as a whole number is still a valid float, but text and null give the
    // default.
    EXPECT_FLOAT_EQ(wrap.queryFloat("int", 1.5f), 7.0f);
    EXPECT_FLOAT_EQ(wrap.queryFloat("text", 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(wrap.queryFloat("null", 1.5f), 1.5f);

    // The text follows how the number is stored: 3.0 keeps its decimal and gives "3.0", while 7
    // gives "7". The unsigned value is written in full here, although queryInt limits it.
    EXPECT_EQ(wrap.queryStr("three", "d"), "3.0");
    EXPECT_EQ(wrap.queryStr("int", "d"), "7");
    EXPECT_EQ(wrap.queryStr("down", "d"), "-2.9");
    EXPECT_EQ(wrap.queryStr("text", "d"), "12");
    EXPECT_EQ(wrap.queryStr("uint", "d"), "4294967295");
    EXPECT_EQ(wrap.queryStr("null", "d"), "d");
    EXPECT_EQ(wrap.queryStr("yes", "d"), "d");
    EXPECT_EQ(wrap.queryStr("missing", "d"), "d");

    // A row that is a list, or no row at all, acts like one without columns, so callers get
    // defaults without checking first.
    const Row notAnObject(&row["list"]);
    EXPECT_EQ(notAnObject.queryInt("up", 9), 9);
    const Row nothing(nullptr);
    EXPECT_EQ(nothing.queryStr("up", "x"), "x");
}

TEST(ConfigRowTest, KeyedRowsAreFoundUnderTheOneDecimalText) {
    EXPECT_EQ(ConfigDataCenter::rowKey(3), "3.0");
    EXPECT_EQ(ConfigDataCenter::rowKey(0), "0.0");
    EXPECT_EQ(ConfigDataCenter::rowKey(10001), "10001.0");
    EXPECT_EQ(ConfigDataCenter::rowKey(2.5), "2.5");
    const rapidjson::Document table = parse(R"({"3.0":{"a":1},"4":{"a":2}})");
    ASSERT_NE(ConfigDataCenter::findRow(table, 3), nullptr);
    EXPECT_EQ(ConfigDataCenter::findRow(table, 4), nullptr) << "a row named without the decimal is not a row";
    // The temporary document lives until the end of this statement, which is enough because the
    // result is only compared with null.
    EXPECT_EQ(ConfigDataCenter::findRow(parse("[1]"), 0), nullptr);
    const rapidjson::Document array = parse(R"([{"a":1},{"a":2}])");
    EXPECT_EQ(config::readInt(ConfigDataCenter::rowAt(array, 1), "a"), 2);
    // Index 2 is one past the end of the two rows. Too large and negative indexes both give null,
    // and so does an object table, whose rows are reached by key.
    EXPECT_EQ(ConfigDataCenter::rowAt(array, 2), nullptr);
    EXPECT_EQ(ConfigDataCenter::rowAt(array, -1), nullptr);
    EXPECT_EQ(ConfigDataCenter::rowAt(table, 0), nullptr);
}

TEST_F(ConfigFixture, TheListNames72AccessorsOver78DistinctFiles) {
    // There are more files than accessors because an accessor that takes a number can choose
    // between several files, as tblGameCopyLevel does for 1 to 4.
    EXPECT_EQ(ConfigDataCenter::accessorCount(), 72u);
    const std::vector<TableFile>& files = ConfigDataCenter::tableFiles();
    EXPECT_EQ(files.size(), 78u);
    std::set<std::string> paths;
    for (const TableFile& file : files) {
        // rfind with start 0 can only match at the very beginning, so this tests the prefix.
        EXPECT_EQ(file.path.rfind("Config/", 0), 0u) << file.path;
        paths.insert(file.path);
    }
    EXPECT_EQ(paths.size(), files.size());
}

TEST_F(ConfigFixture, EachPathIsReadOnceAndSharedByItsAccessors) {
    ConfigDataCenter* const tables = ConfigDataCenter::instance();
    // Addresses are compared, not contents, because equal contents could also come from two
    // separate reads of the file.
    const rapidjson::Document* text = &tables->Text();
    EXPECT_FALSE(text->ObjectEmpty());
    EXPECT_EQ(&tables->Text(), text);
    EXPECT_TRUE(JsonReader::instance()->isCached("Config/TabText.json"));

    // 1 and 7 both lead to the interaction table; of the numbers tried here, only 0 has a document
    // of its own.
    EXPECT_EQ(&tables->tblPetInteractionSystem(), &tables->tblPetChatSystem(1));
    EXPECT_EQ(&tables->tblPetInteractionSystem(), &tables->tblPetChatSystem(7));
    EXPECT_NE(&tables->tblPetChatSystem(0), &tables->tblPetChatSystem(1));

    // Different numbers can share one table: 0 and 4 for the monsters, 0 and -3 for the copy
    // levels.
    EXPECT_EQ(&tables->tblCopyMonsters(0), &tables->tblCopyMonsters(4));
    EXPECT_EQ(&tables->tblGameCopyLevel(0), &tables->tblGameCopyLevel(-3));
    EXPECT_TRUE(JsonReader::instance()->isCached("Config/TblMonsters_WDSL.json"));
    // Checked before the calls with 1 to 4 below, so this file must have been read for 0 or -3.
    EXPECT_TRUE(JsonReader::instance()->isCached("Config/TblGameWDSLCopy.json"));
    const std::set<const rapidjson::Document*> modes{&tables->tblGameCopyLevel(1), &tables->tblGameCopyLevel(2),
                                                     &tables->tblGameCopyLevel(3), &tables->tblGameCopyLevel(4)};
    EXPECT_EQ(modes.size(), 4u);

    // purge returns true only when it had something to remove, so the second call returns false.
    // The table is then fetched anew through Text() and the old address is not used again.
    EXPECT_TRUE(JsonReader::instance()->purge("Config/TabText.json"));
    EXPECT_FALSE(JsonReader::instance()->purge("Config/TabText.json"));
    EXPECT_FALSE(tables->Text().ObjectEmpty());
}

TEST_F(ConfigFixture, EveryAccessorReturnsItsTableFromTheDataFolder) {
    // Starts before the first file is opened, so an error line from any of them is counted.
    ErrorCounter counter;
    for (const TableFile& file : ConfigDataCenter::tableFiles()) {
        const JsonRoot root = file.root();
        // The files are opened directly through the reader, with the root shape the list states. A
        // file of the other shape would be logged and left out of the cache, which the next check
        // would show.
        JsonReader::instance()->open(file.path, root);
        EXPECT_TRUE(JsonReader::instance()->isCached(file.path)) << file.path;
    }
    EXPECT_EQ(counter.errorCount(), 0);
    // Relies on the fixture's empty cache: one document for each listed file and nothing else.
    EXPECT_EQ(JsonReader::instance()->cachedCount(), 78u);
}

// MapID is read as an int, so 2.0 becomes chapter 2 and 1.9 becomes chapter 1. Chapter 1 therefore
// holds the rows with ID 1 and 3, in table order and not sorted by LevelID. The row without a
// MapID and the bare 7 are passed over.
TEST(GameLevelListTest, LevelsKeepTheTableOrderPerChapter) {
    const rapidjson::Document table = parse(
        R"([{"ID":1,"MapID":1,"LevelID":2},{"ID":2,"MapID":2.0,"LevelID":1},{"ID":3,"MapID":1.9,"LevelID":1},)"
        R"({"ID":4,"LevelID":9},7])");
    GameLevelList* const list = new GameLevelList();
    list->initGameLevelList(table);
    const GameLevelList::Levels* chapter1 = list->getGameLevels(1);
    ASSERT_NE(chapter1, nullptr);
    ASSERT_EQ(chapter1->size(), 2u);
    EXPECT_EQ((*chapter1)[0]->id(), 1);
    EXPECT_EQ((*chapter1)[1]->id(), 3);
    ASSERT_NE(list->getGameLevel(1, 1), nullptr);
    // The second argument is the LevelID, not a position: level 1 of chapter 1 is its second
    // entry, ID 3.
    EXPECT_EQ(list->getGameLevel(1, 1)->id(), 3);
    EXPECT_EQ(list->getGameLevel(2, 1)->mapId(), 2);
    EXPECT_EQ(list->getGameLevel(1, 5), nullptr);
    EXPECT_EQ(list->getGameLevels(3), nullptr);
    EXPECT_EQ(list->getGameLevel(3, 1), nullptr);
    EXPECT_EQ(list->chapters().size(), 2u) << "rows without a chapter are skipped";
    list->release();
}

TEST_F(ConfigFixture, TheSampleLevelListCoversFiveChaptersInPlayOrder) {
    GameLevelList* const list = new GameLevelList();
    // Without an argument the list reads the game's own table, which is why this test needs the
    // fixture's data folder.
    list->initGameLevelList();
    for (int chapter = 1; chapter <= 5; ++chapter) {
        const GameLevelList::Levels* levels = list->getGameLevels(chapter);
        ASSERT_NE(levels, nullptr) << chapter;
        for (std::size_t i = 0; i < levels->size(); ++i) {
            // LevelID must be the position plus one, so each chapter counts from 1 without gaps or
            // repeats.
            EXPECT_EQ((*levels)[i]->levelId(), static_cast<int>(i) + 1) << chapter;
        }
    }
    list->release();
}

// The columns mix plain numbers with brace texts, which become lists and sizes: 500.7 is cut to
// 500, "{80,160}" becomes a size of 80 by 160, and "{}" an empty list.
TEST(HeroPropertyTest, ReadsEveryColumnWithItsDefaults) {
    const rapidjson::Document full = parse(
        R"({"Blood":500.7,"Attack":"{30,5,5,5,5}","Defence":"{10,2,2,2,2}","CritRate":0.05,"CritAttack":1.5,)"
        R"("DodgeRate":0.03,"MoveSpeed":220,"AttackTime":0.6,"AttackSpeed":1,"BaseNuqiValue":10,)"
        R"("BodyRect":"{80,160}","AttackRect":"{120,100}","AniList":"{1,2,3}","EquipList":"{}"})");
    const HeroProperty hero(full);
    EXPECT_EQ(hero.blood, 500);
    EXPECT_EQ(hero.attack, (std::vector<int>{30, 5, 5, 5, 5}));
    EXPECT_EQ(hero.defence, (std::vector<int>{10, 2, 2, 2, 2}));
    EXPECT_FLOAT_EQ(hero.critRate, 0.05f);
    EXPECT_FLOAT_EQ(hero.critAttack, 1.5f);
    EXPECT_FLOAT_EQ(hero.dodgeRate, 0.03f);
    EXPECT_EQ(hero.moveSpeed, 220);
    EXPECT_FLOAT_EQ(hero.attackTime, 0.6f);
    EXPECT_FLOAT_EQ(hero.attackSpeed, 1.0f);
    EXPECT_FLOAT_EQ(hero.baseNuqiValue, 10.0f);
    EXPECT_EQ(hero.bodyRect, engine::Size(80, 160));
    EXPECT_EQ(hero.attackRect, engine::Size(120, 100));
    EXPECT_EQ(hero.aniList, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(hero.equipList.empty());

    // A null column and a missing one count the same, so blood and moveSpeed both fall back to -1.
    const rapidjson::Document empty = parse(R"({"Blood":null,"Attack":5})");
    const HeroProperty defaults(empty);
    EXPECT_EQ(defaults.blood, -1);
    EXPECT_EQ(defaults.moveSpeed, -1);
    EXPECT_EQ(defaults.attack, std::vector<int>{}) << "a number is no brace list";
    EXPECT_EQ(defaults.bodyRect, engine::Size());
    // The document is gone after this statement, so blood must have been read by the constructor.
    // A root that is not an object gives the defaults.
    const HeroProperty fromArray(parse("[]"));
    EXPECT_EQ(fromArray.blood, -1);
}

TEST_F(ConfigFixture, TheSampleHeroIsReadFromItsTable) {
    // The checks below ask for ranges and list lengths, so the table's figures can change freely
    // as long as attack and defence keep five entries each.
    const HeroProperty hero;
    EXPECT_GT(hero.blood, 0);
    EXPECT_EQ(hero.attack.size(), 5u);
    EXPECT_EQ(hero.defence.size(), 5u);
    EXPECT_GT(hero.moveSpeed, 0);
    EXPECT_GT(hero.bodyRect.width, 0.0f);
    EXPECT_FALSE(hero.aniList.empty());
    EXPECT_FALSE(hero.equipList.empty());
}

TEST_F(ConfigFixture, UnusableFilesYieldAnEmptyTableOfTheirShapeLoggedOnceAndNotCached) {
    struct BadFile {
        const char* name;
        std::string bytes;
        JsonRoot root;
    };
    // The files fail in different ways. Two are broken JSON, one with 200000 open brackets that
    // could exhaust the stack of a parser recursing once per level; one is empty; the last three
    // parse well but have the wrong root.
    const std::vector<BadFile> cases{
        {"nested_too_deep.json", std::string(200000, '['), JsonRoot::Array},
        {"invalid.json", "{\"1.0\": {\"a\": 1},", JsonRoot::Object},
        {"empty.json", "", JsonRoot::Object},
        {"array_root.json", "[{\"a\":1}]", JsonRoot::Object},
        {"object_root.json", "{\"a\":1}", JsonRoot::Array},
        {"number_root.json", "42", JsonRoot::Array},
    };
    JsonReader* const reader = JsonReader::instance();
    for (const BadFile& bad : cases) {
        const std::string path = writeTemp(bad.name, bad.bytes);
        // A new counter for each file keeps the count of one line per file separate from the other
        // cases.
        ErrorCounter counter;
        // The file is not cached, so each call meets the failure again, yet only the first may log
        // it. Callers still get a usable empty table of the shape they asked for every time.
        for (int call = 0; call < 3; ++call) {
            const rapidjson::Document& document = reader->open(path, bad.root);
            if (bad.root == JsonRoot::Array) {
                EXPECT_TRUE(document.IsArray() && document.Empty()) << bad.name;
            } else {
                EXPECT_TRUE(document.IsObject() && document.ObjectEmpty()) << bad.name;
            }
        }
        EXPECT_EQ(counter.errorCount(), 1) << bad.name;
        EXPECT_FALSE(reader->isCached(path)) << bad.name;
    }

    ErrorCounter counter;
    EXPECT_TRUE(reader->open("Config/NoSuchTable.json", JsonRoot::Array).IsArray());
    EXPECT_TRUE(reader->open("Config/NoSuchTable.json", JsonRoot::Array).Empty());
    EXPECT_EQ(counter.errorCount(), 1) << "the file layer logs nothing of its own beyond the reader's line";
}

TEST_F(ConfigFixture, AFileRepairedAfterAFailureIsReadOnTheNextCall) {
    const std::string path = writeTemp("repaired.json", "{oops");
    JsonReader* const reader = JsonReader::instance();
    EXPECT_TRUE(reader->open(path, JsonRoot::Object).ObjectEmpty());
    // The same name gives the same path, so this overwrites the broken file. The earlier failure
    // must not be remembered as a result, or the next open would still return an empty table.
    writeTemp("repaired.json", R"({"1.0":{"Name":"fixed"}})");
    const rapidjson::Document& document = reader->open(path, JsonRoot::Object);
    // The number 1 is looked up under the key "1.0", which is why the repaired file names its row
    // that way.
    EXPECT_EQ(config::readStr(ConfigDataCenter::findRow(document, 1), "Name"), "fixed");
    EXPECT_TRUE(reader->isCached(path));
}

TEST_F(ConfigFixture, AnEncryptedCopyReadsAsThePlainTable) {
    const std::string key = "k3y9Qa";
    const std::string signature = "QELSIGNATURE";
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    std::string plain;
    ASSERT_TRUE(files->readText("Config/TblItem.json", plain));
    const std::vector<uint8_t> cipher =
        engine::xxtea::encrypt(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), key);
    // The signature stands in front of the encrypted bytes, and the file layer gets the same
    // signature and key before the copy is opened.
    const std::string path =
        writeTemp("TblItem.encrypted.json", signature + std::string(cipher.begin(), cipher.end()));

    files->setXXTEAKeyAndSign(key, signature);
    JsonReader* const reader = JsonReader::instance();
    const rapidjson::Document& decrypted = reader->open(path, JsonRoot::Object);
    // The plain table is opened while the key and signature are set, so this also shows that a
    // file without the signature still loads.
    const rapidjson::Document& original = ConfigDataCenter::instance()->tblItem();
    // Two empty tables would compare equal, so the comparison below means something only if this
    // one has rows.
    EXPECT_FALSE(original.ObjectEmpty());
    EXPECT_TRUE(decrypted == original);
}
