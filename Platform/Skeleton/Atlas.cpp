/*
 * Turns atlas text into pages and regions in one pass, then looks regions up by name. Field
 * problems gather in one FieldErrors, which keeps the first message, and a failure discards the
 * half-built atlas, so the caller gets a complete atlas or null. Regions of all pages share one
 * flat list and point back to their page.
 */
#include "Skeleton/Atlas.h"

#include "Skeleton/JsonFields.h"

namespace engine::skel {

std::unique_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& atlasPath, std::string& error) {
    JsonDocument json;
    std::string parseError;
    if (!json.parse(text, parseError)) {
        error = "atlas " + atlasPath + ": " + parseError;
        return nullptr;
    }
    const rapidjson::Document& document = json.root();
    if (!document.IsObject()) {
        error = "atlas " + atlasPath + ": not a JSON object";
        return nullptr;
    }
    FieldErrors errors("atlas " + atlasPath);
    const rapidjson::Value* pages = errors.array(document, "pages", "atlas");
    // A null here means either a missing member, which FieldErrors does not count as a failure, or
    // one of the wrong type, so the message is chosen by failed().
    if (pages == nullptr) {
        error = "atlas " + atlasPath + ": " + (errors.failed() ? errors.message() : "no \"pages\"");
        return nullptr;
    }
    // The slash stays in the prefix: "ui/hero.atlas" gives "ui/", and a path without a slash gives
    // an empty prefix.
    const std::size_t slash = atlasPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : atlasPath.substr(0, slash + 1);

    std::unique_ptr<Atlas> atlas(new Atlas());
    for (const rapidjson::Value& pageValue : pages->GetArray()) {
        if (!pageValue.IsObject()) {
            errors.fail("a page is not an object");
            break;
        }
        auto page = std::make_unique<AtlasPage>();
        const std::string image = errors.text(pageValue, "image", "", "page");
        page->texturePath = folder + image;
        page->width = errors.integer(pageValue, "width", 0, "page " + image, kPixels);
        page->height = errors.integer(pageValue, "height", 0, "page " + image, kPixels);
        page->premultipliedAlpha = errors.boolean(pageValue, "premultipliedAlpha", false, "page " + image);
        // Missing sizes read as 0 and negative ones are clamped to 0, so both end here. The
        // texture coordinates below divide by these sizes.
        if (image.empty() || page->width <= 0 || page->height <= 0) {
            errors.fail("page \"" + image + "\" needs an image and a positive size");
        }
        const rapidjson::Value* regions = errors.array(pageValue, "regions", "page " + image);
        if (errors.failed()) break;
        if (regions != nullptr) {
            for (const rapidjson::Value& regionValue : regions->GetArray()) {
                if (!regionValue.IsObject()) {
                    errors.fail("a region of page " + image + " is not an object");
                    break;
                }
                AtlasRegion region;
                region.name = errors.text(regionValue, "name", "", "region");
                // The page is a separate heap object, so this pointer stays valid when the
                // unique_ptr moves into pages_ and when that vector grows.
                region.page = page.get();
                const std::string where = "region " + region.name;
                region.x = errors.integer(regionValue, "x", 0, where, {0, double(page->width)});
                region.y = errors.integer(regionValue, "y", 0, where, {0, double(page->height)});
                // The limit depends on the x just read, so x must come first. On a page 256 wide,
                // x = 200 and width = 100 give a width clamped to 56.
                region.width = errors.integer(regionValue, "width", 0, where, {0, double(page->width - region.x)});
                region.height = errors.integer(regionValue, "height", 0, where, {0, double(page->height - region.y)});
                if (region.name.empty()) errors.fail("a region of page " + image + " has no name");
                if (errors.failed()) break;
                region.u = static_cast<float>(region.x) / page->width;
                region.v = static_cast<float>(region.y) / page->height;
                region.u2 = static_cast<float>(region.x + region.width) / page->width;
                region.v2 = static_cast<float>(region.y + region.height) / page->height;
                atlas->regions_.push_back(region);
            }
        }
        // The breaks in the region loop leave only that loop; this one stops the page loop too.
        if (errors.failed()) break;
        atlas->pages_.push_back(std::move(page));
    }
    if (errors.failed()) {
        error = "atlas " + atlasPath + ": " + errors.message();
        return nullptr;
    }
    return atlas;
}

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    // With duplicate names the first region in file order wins. The pointer refers into regions_,
    // so it must not outlive the atlas.
    for (const AtlasRegion& region : regions_) {
        if (region.name == name) return &region;
    }
    return nullptr;
}

}  // namespace engine::skel
