/*
 * Reads a column in two steps: column finds the cell, and a converter turns it into a value.
 * Missing, null and non-object cases all become a null pointer, which each converter answers with
 * the fallback, so the steps chain without checks between them.
 */
#include "Config/JsonWraper.h"

#include <cinttypes>
#include <climits>
#include <cstdio>

#include "Common/QelCString.h"
#include "Common/QelString.h"

namespace config {

const rapidjson::Value* column(const rapidjson::Value* row, const char* key) {
    if (row == nullptr || key == nullptr || !row->IsObject()) {
        return nullptr;
    }
    const auto member = row->FindMember(key);
    if (member == row->MemberEnd() || member->value.IsNull()) {
        return nullptr;
    }
    return &member->value;
}

int toInt(const rapidjson::Value* value, int fallback) {
    if (value == nullptr || !value->IsNumber()) {
        return fallback;
    }
    if (value->IsInt()) {
        return value->GetInt();
    }
    if (value->IsInt64()) {
        return qel::QelCString::double2Int(static_cast<double>(value->GetInt64()));
    }
    // Smaller values have already passed the IsInt64 test, so only numbers above the signed 64-bit
    // range get here.
    if (value->IsUint64()) {
        return INT_MAX;
    }
    return qel::QelCString::double2Int(value->GetDouble());
}

float toFloat(const rapidjson::Value* value, float fallback) {
    if (value == nullptr || !value->IsNumber()) {
        return fallback;
    }
    return static_cast<float>(value->GetDouble());
}

std::string toStr(const rapidjson::Value* value, const std::string& fallback) {
    if (value == nullptr) {
        return fallback;
    }
    if (value->IsString()) {
        return std::string(value->GetString(), value->GetStringLength());
    }
    // The longest 64-bit decimal text has 20 characters, so 32 bytes hold it with its terminator.
    char text[32];
    if (value->IsInt64()) {
        std::snprintf(text, sizeof text, "%" PRId64, value->GetInt64());
        return text;
    }
    if (value->IsUint64()) {
        std::snprintf(text, sizeof text, "%" PRIu64, value->GetUint64());
        return text;
    }
    // Only non-integer JSON numbers are left: a cell written 3 gives "3" above, while 3.0 gives
    // "3.0" here.
    if (value->IsNumber()) {
        return qel::QelString::double2String(value->GetDouble());
    }
    return fallback;
}

}  // namespace config
