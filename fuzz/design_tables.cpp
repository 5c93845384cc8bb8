// Design tables, any bytes: the input names one table file of the list ("Config/TblItem.json",
// a line of its own; any other first line picks one by its hash) and gives its new contents. The
// reader answers an unusable file with an empty table of the right shape; every row and column is
// then read through the typed readers, and a player model is built over the tables, which reads
// the hero, level and item rows it needs. A player built over the sample tables at start-up tells
// which tables a player reads; the player is built again only when the input changes one of them,
// since over the others it would be that same first player.
#include <functional>
#include <set>
#include <string>

#include "Config/ConfigDataCenter.h"
#include "Config/HeroProperty.h"
#include "Config/JsonWraper.h"
#include "Engine/Director.h"
#include "Engine/NotificationCenter.h"
#include "Engine/Ref.h"
#include "FuzzHarness.h"
#include "GUI/GameText.h"
#include "Logic/EntityMgr.h"

namespace {

const TableFile& tableNamed(const std::string& path) {
    const std::vector<TableFile>& files = ConfigDataCenter::tableFiles();
    for (const TableFile& file : files) {
        if (file.path == path) return file;
    }
    return files[std::hash<std::string>{}(path) % files.size()];
}

void buildPlayerModel() {
    engine::NotificationCenter::getInstance()->reset();
    engine::Director::getInstance()->reset();
    EntityMgr::destroyInstance();
    EntityMgr::instance()->createPlayer();
    EntityMgr::destroyInstance();
}

// The tables a player reads when it is built: those it leaves in the reader's cache once the
// cache starts empty.
std::set<std::string> tablesPlayerReads() {
    JsonReader::instance()->purgeAll();
    buildPlayerModel();
    std::set<std::string> read;
    for (const TableFile& file : ConfigDataCenter::tableFiles()) {
        if (JsonReader::instance()->isCached(file.path)) read.insert(file.path);
    }
    engine::AutoreleasePool::current().drain();
    return read;
}

void readRow(const rapidjson::Value& row) {
    if (!row.IsObject()) return;
    for (auto column = row.MemberBegin(); column != row.MemberEnd(); ++column) {
        const char* const key = column->name.GetString();
        config::readInt(&row, key);
        config::readFloat(&row, key);
        config::readStr(&row, key);
    }
}

void readEveryRow(const rapidjson::Value& table, TableShape shape) {
    if (table.IsArray()) {
        for (long index = 0; index <= static_cast<long>(table.Size()); ++index) {
            if (const rapidjson::Value* row = ConfigDataCenter::rowAt(table, index)) readRow(*row);
        }
        return;
    }
    if (shape == TableShape::Single) {
        readRow(table);
        return;
    }
    for (auto member = table.MemberBegin(); member != table.MemberEnd(); ++member) {
        readRow(member->value);
        ConfigDataCenter::findNamedRow(table, member->name.GetString());
    }
    for (double id = 0; id < 4; ++id) ConfigDataCenter::findRow(table, id);
}

}  // namespace

void fuzz::testOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::set<std::string> playerTables = tablesPlayerReads();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const TableFile& file = tableNamed(input.substr(0, lineEnd));
    const std::string contents = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);
    const fuzz::ScratchFile scratch(file.path, reinterpret_cast<const std::uint8_t*>(contents.data()),
                                    contents.size());

    // Only this table is read again; the others stay cached from earlier inputs.
    JsonReader::instance()->purge(file.path);
    const rapidjson::Document& table =
        JsonReader::instance()->open(file.path, file.root());
    fuzz::require(file.shape == TableShape::Array ? table.IsArray() : table.IsObject());
    readEveryRow(table, file.shape);

    HeroProperty hero;
    getMessageStringID("Dialog22");
    getTabText("item1");
    if (playerTables.count(file.path) != 0) buildPlayerModel();
    JsonReader::instance()->purge(file.path);
    engine::AutoreleasePool::current().drain();
}
