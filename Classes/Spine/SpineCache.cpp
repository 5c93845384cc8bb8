/*
 * Reads skeleton files into shared records and builds nodes from them. The ways of making a node,
 * by paths, by a parsed table text or by animation id, all end in the first AddSpineAni, which
 * fills the cache through AddData on a miss. A record holds the atlas and the data together, and
 * both the cache and the nodes keep it alive.
 */
#include "Spine/SpineCache.h"

#include <vector>

#include "Common/QelString.h"
#include "Config/ConfigDataCenter.h"
#include "Config/TableColumns.h"
#include "Engine/FileUtils.h"
#include "Engine/Log.h"
#include "Skeleton/SkeletonJson.h"

SpineCache::~SpineCache() { RemoveAllData(); }

engine::skel::SkeletonData* SpineCache::AddData(const std::string& jsonPath, const std::string& atlasPath) {
    const auto found = records_.find(jsonPath);
    // A hit ignores atlasPath: the atlas of the first load stays in use until the entry is
    // removed.
    if (found != records_.end()) return found->second->data.get();

    engine::FileUtils* const files = engine::FileUtils::getInstance();
    std::string atlasText;
    std::string jsonText;
    std::string error;
    auto record = std::make_shared<Record>();
    if (!files->readText(atlasPath, atlasText)) {
        error = "atlas " + atlasPath + " cannot be read";
    } else if (!files->readText(jsonPath, jsonText)) {
        error = "skeleton " + jsonPath + " cannot be read";
    } else {
        record->atlas = engine::skel::Atlas::parse(atlasText, atlasPath, error);
        // The skeleton is read against the parsed atlas, so a failed atlas skips this step and
        // leaves its own error for the log below.
        if (record->atlas != nullptr) record->data = engine::skel::readSkeletonJson(jsonText, *record->atlas, 1.f, error);
        if (record->data != nullptr && record->data->name.empty()) record->data->name = jsonPath;
    }
    if (record->data == nullptr) {
        QEL_LOGE("SpineCache: %s not loaded: %s", jsonPath.c_str(), error.c_str());
        return nullptr;
    }
    // Taken before the move, which empties the local record. The data itself stays where it is, so
    // the pointer remains good while the record lives.
    engine::skel::SkeletonData* const data = record->data.get();
    records_.emplace(jsonPath, std::move(record));
    return data;
}

const SpineCache::Record* SpineCache::GetData(const std::string& jsonPath) const {
    const auto found = records_.find(jsonPath);
    return found == records_.end() ? nullptr : found->second.get();
}

// Nodes keep their share of the record, but a bare pointer from AddData or GetData does not, and
// must not be used after this unless a node still holds the record.
bool SpineCache::RemoveData(const std::string& jsonPath) { return records_.erase(jsonPath) != 0; }

void SpineCache::RemoveAllData() { records_.clear(); }

mySpine* SpineCache::AddSpineAni(const std::string& jsonPath, const std::string& atlasPath) {
    if (records_.find(jsonPath) == records_.end()) {
        QEL_LOGD("AddSpineAni---%s", jsonPath.c_str());
        AddData(jsonPath, atlasPath);
    }
    mySpine* node = nullptr;
    // Looked up again because AddData may just have added the entry; after a failed load it is
    // still absent and the node stays null.
    const auto found = records_.find(jsonPath);
    if (found != records_.end()) {
        // The node holds the whole record (atlas and data) through the data pointer.
        const std::shared_ptr<Record>& record = found->second;
        node = mySpine::createWithSharedData(std::shared_ptr<engine::skel::SkeletonData>(record, record->data.get()));
    }
    if (node == nullptr) {
        QEL_LOGE("%s function:%s line:%d", "Classes/Spine/SpineCache", "AddSpineAni", __LINE__);
    }
    return node;
}

mySpine* SpineCache::AddSpineAni(const SkeletonAnimation& skeleton, bool loop) {
    mySpine* const node = AddSpineAni(skeleton.json, skeleton.atlas);
    if (node != nullptr) {
        node->setAnimation(0, skeleton.animation, loop);
    }
    return node;
}

bool readSkeletonAnimation(const std::string& text, SkeletonAnimation& skeleton) {
    // No skeleton is a normal table value, so it is not logged.
    if (text.empty() || text == "NA") return false;
    std::vector<std::string> parts;
    qel::QelString::split(parts, text, "|", true);
    // "hero|idle" gives hero.json, hero.atlas and idle; "hero", "hero|" and "a|b|c" are refused,
    // and skeleton keeps its old value.
    if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) {
        QEL_LOGE("skeleton \"%s\": not a skeleton and an animation", text.c_str());
        return false;
    }
    skeleton = {parts[0] + ".json", parts[0] + ".atlas", parts[1]};
    return true;
}

mySpine* SpineCache::AddSpineById(int animationId, bool play) {
    const rapidjson::Value* row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->animation(), animationId);
    const rapidjson::Value* const file = config::column(row, cols::TblAnimation::AniFile);
    // An unknown id and a row without a text file name both end here.
    if (file == nullptr || !file->IsString()) {
        QEL_LOGE("SpineCache: no animation row %d", animationId);
        return nullptr;
    }
    mySpine* const node = AddSpineByStem(file->GetString());
    // The animation name is read only for playing, so a row without one still yields a node,
    // merely with no animation set.
    if (node == nullptr || !play) return node;
    const rapidjson::Value* const name = config::column(row, cols::TblAnimation::AniName);
    if (name == nullptr || !name->IsString()) {
        QEL_LOGE("SpineCache: animation row %d has no \"AniName\"", animationId);
        return node;
    }
    const bool looped = config::readInt(row, cols::TblAnimation::isLoop) != 0;
    node->setAnimation(0, name->GetString(), looped);
    return node;
}
