// The texture atlas a skeleton draws from: image pages and the named rectangles (regions) on
// them. Attachments refer to a region by name; drawing uses the page's image and the region's
// texture coordinates. The atlas file is JSON:
//
//   { "pages": [ { "image": "loading.png", "width": 256, "height": 256,
//                  "premultipliedAlpha": false,
//                  "regions": [ { "name": "body", "x": 0, "y": 0, "width": 64, "height": 64 } ] } ] }
//
// Region rectangles are in pixels from the top-left corner of the page. A page image is named
// relative to the atlas file's folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine::skel {

struct AtlasPage {
    std::string texturePath;  // the atlas file's folder + the page's image name
    int width = 0;
    int height = 0;
    bool premultipliedAlpha = false;
};

struct AtlasRegion {
    std::string name;
    const AtlasPage* page = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Texture coordinates of the top-left (u, v) and bottom-right (u2, v2) corners.
    float u = 0.f;
    float v = 0.f;
    float u2 = 0.f;
    float v2 = 0.f;
};

class Atlas {
public:
    // Parses atlas text; `atlasPath` is the file's own path (its folder prefixes the page images).
    // Null, with `error` set, when the text is not a valid atlas.
    static std::unique_ptr<Atlas> parse(const std::string& text, const std::string& atlasPath,
                                        std::string& error);

    const AtlasRegion* findRegion(const std::string& name) const;
    const std::vector<std::unique_ptr<AtlasPage>>& getPages() const { return pages_; }
    std::size_t getRegionCount() const { return regions_.size(); }

private:
    Atlas() = default;
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace engine::skel
