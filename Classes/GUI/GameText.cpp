/*
 * Reads interface and message texts through one shared row lookup, so both tables treat a missing
 * row alike, and turns the tables' number lists into ints.
 */
#include "GUI/GameText.h"

#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"

namespace {

std::string namedText(const rapidjson::Document& table, const char* tableName, const std::string& id,
                      Column<ColumnKind::T> column) {
    const rapidjson::Value* const row = ConfigDataCenter::findNamedRow(table, id.c_str());
    if (row == nullptr) {
        QEL_LOGE("%s: no row \"%s\"", tableName, id.c_str());
        return std::string();
    }
    return config::readStr(row, column);
}

}  // namespace

std::string getMessageStringID(const std::string& id) {
    return namedText(ConfigDataCenter::instance()->tblMessage(), "TblMessage", id, cols::TblMessage::Content_CN);
}

std::string getTabText(const std::string& id) {
    return namedText(ConfigDataCenter::instance()->Text(), "TabText", id, cols::TabText::TextCN);
}

std::vector<int> readIntList(const std::string& text) {
    // Both spellings reach the splitter in braces: "1,2" becomes "{1,2}", and the empty text
    // becomes "{}". Only the first character is tested, after the check for emptiness that `front`
    // needs.
    if (!text.empty() && text.front() == '{') {
        return qel::QelUtils::SplitStringToInt(text, ",");
    }
    return qel::QelUtils::SplitStringToInt("{" + text + "}", ",");
}
