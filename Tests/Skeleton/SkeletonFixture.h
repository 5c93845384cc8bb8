// A small skeleton and atlas, written inline, shared by the runtime tests: a three-bone chain,
// two slots (region and mesh), a second skin, and animations whose keys sit on binary fractions
// of a second so that stepped clocks land on them exactly.
#pragma once

#include <memory>
#include <string>

#include "Skeleton/Atlas.h"
#include "Skeleton/SkeletonData.h"
#include "Skeleton/SkeletonJson.h"

namespace skeltest {

// The page is 128 by 64, so a region's texture coordinates are its pixels divided by those sizes.
// body_red starts at x 64, giving u = 64 / 128 = 0.5, the exact value the skin test looks for.
inline const char* kAtlas = R"({"pages": [{"image": "hero.png", "width": 128, "height": 64,
  "regions": [{"name": "body", "x": 0, "y": 0, "width": 64, "height": 32},
              {"name": "body_red", "x": 64, "y": 0, "width": 64, "height": 32},
              {"name": "cape", "x": 0, "y": 32, "width": 32, "height": 32}]}]})";

// In the setup pose root is at x 10 and body at 10 + 5 = 15, turned by 90 degrees, so hand's
// offset of 2 points up the world y axis. The keys of attack are listed out of time order on
// purpose of no test's setup: reports still come as begin, hit, last. flash has no duration and
// one key at 0, which makes it the zero-length case.
inline const char* kSkeleton = R"({
  "skeleton": {"name": "hero"},
  "bones": [{"name": "root", "x": 10},
            {"name": "body", "parent": "root", "x": 5, "rotation": 90},
            {"name": "hand", "parent": "body", "x": 2, "y": 0, "scaleX": 2}],
  "slots": [{"name": "body", "bone": "body", "attachment": "body", "color": "ffffff80"},
            {"name": "cape", "bone": "hand", "attachment": "cape", "blend": "additive"}],
  "skins": {
    "default": {"body": {"body": {"width": 64, "height": 32}},
                "cape": {"cape": {"type": "mesh", "vertices": [0, 0, 10, 0, 10, 10, 0, 10],
                                  "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [0, 1, 2, 2, 3, 0]}}},
    "red": {"body": {"body": {"path": "body_red"}}}
  },
  "events": {"begin": {}, "hit": {"int": 3, "float": 1.5, "string": "x"}, "last": {}, "tick": {}},
  "animations": {
    "attack": {"duration": 1.0,
               "events": [{"time": 0.5, "name": "hit", "int": 7}, {"time": 0, "name": "begin"},
                          {"time": 1.0, "name": "last"}],
               "bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1.0, "x": 100, "y": 20}]}}},
    "idle": {"duration": 0.5, "events": [{"time": 0, "name": "tick"}],
             "bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}}},
    "fade": {"duration": 0.5, "bones": {"root": {"translate": [{"time": 0, "x": -7, "y": 0}]}},
             "slots": {"body": {"color": [{"time": 0, "color": "00000000"}, {"time": 0.5, "color": "ffffffff"}],
                                "attachment": [{"time": 0.25, "name": null}]}}},
    "flash": {"events": [{"time": 0, "name": "tick"}]}
  }})";

// The data is built from the atlas, so the atlas is declared first: members are destroyed in
// reverse order and the data goes before it. Moving the struct moves only the pointers, so both
// objects keep their addresses.
struct Loaded {
    std::unique_ptr<engine::skel::Atlas> atlas;
    std::unique_ptr<engine::skel::SkeletonData> data;
};

// The error text is dropped; failure shows only as a null data pointer, which callers check. A
// broken atlas leaves data null as well, because the reader needs an atlas to dereference.
inline Loaded load(const char* skeleton = kSkeleton) {
    Loaded loaded;
    std::string error;
    loaded.atlas = engine::skel::Atlas::parse(kAtlas, "res/spine/hero.atlas", error);
    if (loaded.atlas) loaded.data = engine::skel::readSkeletonJson(skeleton, *loaded.atlas, 1.f, error);
    return loaded;
}

}  // namespace skeltest
