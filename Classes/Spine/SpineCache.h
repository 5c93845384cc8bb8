// The cache of skeleton data by skeleton file: each ".json" path is read once, with the atlas
// it names, and every further node of that skeleton is built from the cached data. Every
// skeleton of the game is made here (`AddSpineAni`); scenes preload their lists with `AddData`.
// A file that cannot be read is logged and not cached, so a later call tries again.
//
// Nodes share the data with the cache: removing an entry while nodes of it still live leaves
// those nodes working, and the data goes with the last of them.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Common/Singleton.h"
#include "Skeleton/Atlas.h"
#include "Skeleton/SkeletonData.h"
#include "Spine/mySpine.h"

// Two value types kept for the record (the cache is keyed by the json path alone).
struct SpineCacheKey {
    std::string jsonPath;
    std::string atlasPath;
    bool operator==(const SpineCacheKey& o) const { return jsonPath == o.jsonPath && atlasPath == o.atlasPath; }
};

struct SpineCacheValue {
    const void* data = nullptr;
    const void* atlas = nullptr;
    bool operator==(const SpineCacheValue& o) const { return data == o.data && atlas == o.atlas; }
};

// A skeleton's two files and the animation a node of it plays.
struct SkeletonAnimation {
    std::string json;
    std::string atlas;
    std::string animation;
};

// A table's "stem|animation" text (the skeleton's files without their extensions; spaces around
// either part do not count): false for the empty text and "NA" (no skeleton), and false with a
// logged error for any other form.
bool readSkeletonAnimation(const std::string& text, SkeletonAnimation& skeleton);

class SpineCache : public qel::Singleton<SpineCache, engine::Ref> {
public:
    struct Record {
        std::unique_ptr<engine::skel::Atlas> atlas;
        std::unique_ptr<engine::skel::SkeletonData> data;
    };

    ~SpineCache() override;

    // The cached data of the json path, read (atlas first, scale 1) and cached on a miss; null
    // (logged, nothing cached) when either file cannot be read or parsed.
    engine::skel::SkeletonData* AddData(const std::string& jsonPath, const std::string& atlasPath);
    // Loads the skeleton whose files are `stem` + ".json" and `stem` + ".atlas", as the tables name them.
    engine::skel::SkeletonData* AddDataByStem(const std::string& stem) { return AddData(stem + ".json", stem + ".atlas"); }
    const Record* GetData(const std::string& jsonPath) const;
    bool IsPreLoad(const std::string& jsonPath) const { return GetData(jsonPath) != nullptr; }
    // Drops the entry; false when the path is not cached.
    bool RemoveData(const std::string& jsonPath);
    void RemoveAllData();
    std::size_t size() const { return records_.size(); }

    // A new node (autoreleased) of the cached skeleton, loading it on a miss; null when the
    // skeleton cannot be loaded.
    mySpine* AddSpineAni(const std::string& jsonPath, const std::string& atlasPath);
    // The same, playing the animation on track 0 (looped or once).
    mySpine* AddSpineAni(const SkeletonAnimation& skeleton, bool loop);
    // The skeleton whose files are `stem` + ".json" and `stem` + ".atlas", as the tables name them.
    mySpine* AddSpineByStem(const std::string& stem) { return AddSpineAni(stem + ".json", stem + ".atlas"); }
    // The skeleton of a `TblAnimation` row ("AniFile" stem), playing its "AniName" on track 0
    // (looped when "isLoop" is not 0) when `play` is set; null for an unknown row.
    mySpine* AddSpineById(int animationId, bool play);

private:
    friend class qel::Singleton<SpineCache, engine::Ref>;
    SpineCache() = default;

    std::map<std::string, std::shared_ptr<Record>> records_;
};
