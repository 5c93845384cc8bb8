// A chapter-1 battle over edited tables: the input is a list of lines, each one edit of the rows a
// level reads, and the standalone battle is played over them for a bounded number of frames.
//   level=N        the level of chapter 1 played (1 to 8, taken modulo 8)
//   auto=1         the player carries the kit and auto-battle fights (basic attacks otherwise)
//   level.COLUMN=VALUE            a column of the played level's row ("MonsterID", "WaveSum" ...)
//   monster.ID.COLUMN=VALUE       a column of the monster row of that id (made when missing)
//   skin.ID.COLUMN=VALUE          a column of the monster skin row of that id (made when missing)
//   skill.INDEX.COLUMN=VALUE      a column of the skill row at that index (when there is one)
// A value the number reader takes whole is written as a number (an integer when it is one and
// fits), "~" removes the column, anything else is written as a text. Other lines are ignored.
// Every game is launched anew over freshly loaded tables, so no edit outlives its input. The
// battle must neither crash nor hang on any of it: the frames are capped and the run simply ends.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "BattleHarness.h"
#include "Config/ConfigDataCenter.h"
#include "FuzzHarness.h"
#include "GUI/Play/Rules/LevelSettlement.h"

namespace {

constexpr int kChapter = 1;
constexpr int kChapterLevels = 8;
// Ten seconds of game time: enough for the first waves to spawn, fight and shoot.
constexpr long kFrameCap = 600;
// Edits past this many are ignored, so that one input stays quick.
constexpr int kMaxEdits = 64;

struct BattleInput {
    int level = 1;
    bool autoBattle = false;
};

rapidjson::Value valueOf(const std::string& text, rapidjson::Document::AllocatorType& allocator) {
    if (!text.empty()) {
        char* end = nullptr;
        errno = 0;
        const double number = std::strtod(text.c_str(), &end);
        if (end == text.c_str() + text.size() && errno == 0) {
            if (std::floor(number) == number && number >= INT_MIN && number <= INT_MAX) {
                return rapidjson::Value(static_cast<int>(number));
            }
            if (std::isfinite(number)) return rapidjson::Value(number);
        }
    }
    return rapidjson::Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

// The loaded copy of a table, to be rewritten in memory (the game only reads its tables).
rapidjson::Document& writable(const rapidjson::Document& table) { return const_cast<rapidjson::Document&>(table); }

void setColumn(rapidjson::Value& row, const std::string& column, const std::string& text,
               rapidjson::Document::AllocatorType& allocator) {
    if (!row.IsObject()) return;
    const rapidjson::Value name(column.c_str(), static_cast<rapidjson::SizeType>(column.size()), allocator);
    const auto found = row.FindMember(name);
    if (text == "~") {
        if (found != row.MemberEnd()) row.RemoveMember(found);
        return;
    }
    rapidjson::Value value = valueOf(text, allocator);
    if (found != row.MemberEnd()) {
        found->value = value;
        return;
    }
    row.AddMember(rapidjson::Value(name, allocator), value, allocator);
}

// The row of `id` in a keyed table, made (empty) when the table has none.
rapidjson::Value* keyedRow(rapidjson::Document& table, double id) {
    if (!table.IsObject()) return nullptr;
    if (const rapidjson::Value* found = ConfigDataCenter::findRow(table, id)) {
        return const_cast<rapidjson::Value*>(found);
    }
    const std::string key = ConfigDataCenter::rowKey(id);
    table.AddMember(rapidjson::Value(key.c_str(), table.GetAllocator()), rapidjson::Value(rapidjson::kObjectType),
                    table.GetAllocator());
    return &table[key.c_str()];
}

// "ID.COLUMN": the id and the column; false when the text is no such pair.
bool splitIdColumn(const std::string& text, double& id, std::string& column) {
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0) return false;
    char* end = nullptr;
    const std::string idText = text.substr(0, dot);
    id = std::strtod(idText.c_str(), &end);
    column = text.substr(dot + 1);
    return end == idText.c_str() + idText.size() && std::isfinite(id) && !column.empty();
}

void applyEdit(const std::string& key, const std::string& value, const BattleInput& input) {
    ConfigDataCenter& tables = *ConfigDataCenter::instance();
    const auto startsWith = [&key](const char* prefix, std::string& rest) {
        const std::string p(prefix);
        if (key.compare(0, p.size(), p) != 0) return false;
        rest = key.substr(p.size());
        return true;
    };
    std::string rest;
    double id = 0;
    std::string column;
    if (startsWith("level.", rest)) {
        if (const rapidjson::Value* row = play::findLevelRow(kChapter, input.level)) {
            rapidjson::Document& table = writable(tables.tblGameLevel());
            setColumn(const_cast<rapidjson::Value&>(*row), rest, value, table.GetAllocator());
        }
    } else if (startsWith("monster.", rest) && splitIdColumn(rest, id, column)) {
        rapidjson::Document& table = writable(tables.monsters());
        if (rapidjson::Value* row = keyedRow(table, id)) setColumn(*row, column, value, table.GetAllocator());
    } else if (startsWith("skin.", rest) && splitIdColumn(rest, id, column)) {
        rapidjson::Document& table = writable(tables.tblMonsterSkin());
        if (rapidjson::Value* row = keyedRow(table, id)) setColumn(*row, column, value, table.GetAllocator());
    } else if (startsWith("skill.", rest) && splitIdColumn(rest, id, column)) {
        rapidjson::Document& table = writable(tables.skillItems());
        if (id >= 0 && id < 1e6) {
            if (const rapidjson::Value* row = ConfigDataCenter::rowAt(table, static_cast<long>(id))) {
                setColumn(const_cast<rapidjson::Value&>(*row), column, value, table.GetAllocator());
            }
        }
    }
}

template <typename Visit>
void forEachLine(const std::string& text, Visit visit) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) visit(line.substr(0, equals), line.substr(equals + 1));
        start = end + 1;
    }
}

BattleInput readChoice(const std::string& text) {
    BattleInput input;
    forEachLine(text, [&input](const std::string& key, const std::string& value) {
        if (key == "level") {
            const long level = std::strtol(value.c_str(), nullptr, 10) % kChapterLevels;
            input.level = 1 + static_cast<int>(level < 0 ? level + kChapterLevels : level);
        } else if (key == "auto") {
            input.autoBattle = value == "1";
        }
    });
    return input;
}

}  // namespace

void fuzz::testOneInput(const std::uint8_t* data, std::size_t size) {
    static StandaloneBattle* const game = new StandaloneBattle(QEL_SOURCE_DIR "/Data");
    const std::string text(reinterpret_cast<const char*>(data), size);
    const BattleInput input = readChoice(text);

    BattleHarnessOptions options;
    options.frameCap = kFrameCap;
    options.pilot = input.autoBattle;
    BattleHarness harness(options);
    game->launch(harness, LevelChoice{kChapter, input.level, true, input.autoBattle});
    int edits = 0;
    forEachLine(text, [&](const std::string& key, const std::string& value) {
        if (edits++ < kMaxEdits) applyEdit(key, value, input);
    });
    if (game->enterBattle(harness)) harness.playToEnd();
    game->leave();
}
