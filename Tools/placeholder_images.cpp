// Draws the data set's stand-in images, so that a snapshot reads as the screen's layout: every PNG
// below <data>/res keeps its size and becomes a tinted panel, button or icon with its name, and
// every skeleton atlas (res/spine/*.atlas) gets its page images with each region as a labelled
// box. The kind comes from the file's name (buttons "anniu", panels "bg", "kuang", "tips"; the
// rest are icons); the tint from a hash of the name, so a run gives the same bytes every time.
// A page of one region is labelled with the skeleton's name. An image the tables name and the
// data set lacks is added by naming it after --make with its size; from then on it is one of the
// images the tool redraws.
// Usage: placeholder_images <data folder> [--make <width>x<height> <path below the folder>...]...
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Engine/FileUtils.h"
#include "Engine/JsonParse.h"
#include "Engine/TextPainter.h"
#include "Engine/Texture.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

enum class Kind { Panel, Button, Icon };

Kind kindOf(const std::string& name) {
    if (name.find("anniu") != std::string::npos) return Kind::Button;
    for (const char* word : {"bg", "kuang", "tips", "content", "Logo"}) {
        if (name.find(word) != std::string::npos) return Kind::Panel;
    }
    return Kind::Icon;
}

// A steady, fairly bright tint for a name.
engine::Color4F tintOf(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (const unsigned char c : name) hash = (hash ^ c) * 16777619u;
    const double hue = (hash % 360) / 60.0;
    const double x = 1 - std::abs(std::fmod(hue, 2.0) - 1);
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = 1, g = x; break;
        case 1: r = x, g = 1; break;
        case 2: g = 1, b = x; break;
        case 3: g = x, b = 1; break;
        case 4: r = x, b = 1; break;
        default: r = 1, b = x; break;
    }
    const auto soften = [](double c) { return static_cast<float>(0.35 + 0.45 * c); };
    return engine::Color4F(soften(r), soften(g), soften(b), 1.f);
}

void roundedBox(cairo_t* cr, double x, double y, double w, double h, double radius) {
    radius = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, kPi / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// One labelled box filling (x, y, w, h).
void drawBox(cairo_t* cr, Kind kind, const std::string& name, double x, double y, double w, double h) {
    const engine::Color4F tint = tintOf(name);
    const double edge = std::max(1.0, std::min(w, h) / 24);
    const double radius = kind == Kind::Button ? h / 3 : kind == Kind::Panel ? std::min(w, h) / 12 : std::min(w, h) / 6;
    const double fill = kind == Kind::Panel ? 0.45 : 0.8;
    roundedBox(cr, x + edge / 2, y + edge / 2, w - edge, h - edge, radius);
    cairo_set_source_rgba(cr, tint.r * fill, tint.g * fill, tint.b * fill, kind == Kind::Panel ? 0.92 : 1.0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, std::min(1.f, tint.r + 0.3f), std::min(1.f, tint.g + 0.3f), std::min(1.f, tint.b + 0.3f), 1);
    cairo_set_line_width(cr, edge);
    cairo_stroke(cr);
    if (w < 12 || h < 8) return;
    // A panel names itself at the top, a button small at the bottom (its title goes in the
    // middle), an icon in the middle.
    const double size = kind == Kind::Button ? std::clamp(h / 6, 6.0, 12.0) : std::clamp(std::min(h / 3, w / 5), 6.0, 22.0);
    double top = y;
    double height = h;
    if (kind == Kind::Panel) {
        top = y + edge * 2;
        height = size * 1.5;
    } else if (kind == Kind::Button) {
        top = y + h - edge - size * 1.4;
        height = size * 1.3;
    }
    const engine::Rect line(static_cast<float>(x + edge * 2), static_cast<float>(top), static_cast<float>(std::max(0.0, w - edge * 4)),
                            static_cast<float>(height));
    const float alpha = kind == Kind::Button ? 0.6f : 0.95f;
    engine::TextPainter::drawCentred(cr, name, line, static_cast<float>(size), engine::Color4F(1, 1, 1, alpha));
}

bool save(cairo_surface_t* surface, const fs::path& path) {
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok) std::fprintf(stderr, "placeholder_images: cannot write %s\n", path.c_str());
    return ok;
}

bool drawImage(const fs::path& path, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const std::string name = path.stem().string();
    drawBox(cr, kindOf(name), name, 0, 0, width, height);
    cairo_destroy(cr);
    const bool ok = save(surface, path);
    cairo_surface_destroy(surface);
    return ok;
}

// The page images of one atlas file; adds their paths to `pages`.
bool drawAtlas(const fs::path& atlas, std::set<fs::path>& pages) {
    std::string text;
    std::string error;
    engine::JsonDocument json;
    const rapidjson::Document& doc = json.root();
    if (!engine::FileUtils::getInstance()->readText(atlas.string(), text) || !json.parse(text, error) ||
        !doc.IsObject() || !doc.HasMember("pages") || !doc["pages"].IsArray()) {
        std::fprintf(stderr, "placeholder_images: %s is not an atlas\n", atlas.c_str());
        return false;
    }
    bool ok = true;
    // A page of one region shows the skeleton's name, more regions their own names.
    const std::string skeleton = atlas.stem().string();
    for (const rapidjson::Value& page : doc["pages"].GetArray()) {
        if (!page.IsObject() || !page.HasMember("image") || !page["image"].IsString() || !page.HasMember("width") ||
            !page["width"].IsInt() || !page.HasMember("height") || !page["height"].IsInt()) {
            continue;
        }
        const fs::path image = atlas.parent_path() / page["image"].GetString();
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, page["width"].GetInt(), page["height"].GetInt());
        cairo_t* cr = cairo_create(surface);
        if (page.HasMember("regions") && page["regions"].IsArray()) {
            const bool single = page["regions"].Size() == 1;
            for (const rapidjson::Value& region : page["regions"].GetArray()) {
                if (!region.IsObject() || !region.HasMember("name") || !region["name"].IsString()) continue;
                const auto number = [&region](const char* key) {
                    return region.HasMember(key) && region[key].IsNumber() ? region[key].GetDouble() : 0.0;
                };
                const std::string name = single ? skeleton : region["name"].GetString();
                drawBox(cr, Kind::Icon, name, number("x"), number("y"), number("width"), number("height"));
            }
        }
        cairo_destroy(cr);
        ok = save(surface, image) && ok;
        cairo_surface_destroy(surface);
        pages.insert(image);
    }
    return ok;
}

// "<width>x<height>" with both above 0.
bool readSize(const std::string& text, int& width, int& height) {
    char tail = 0;
    return std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) == 2 && width > 0 && height > 0;
}

// Adds the images named after each --make and its size that do not exist yet (a blank page of
// that size, drawn with the others); false on bad arguments.
bool makeMissing(const fs::path& data, int argc, char** argv) {
    int width = 0;
    int height = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--make") {
            if (i + 1 >= argc || !readSize(argv[i + 1], width, height)) {
                std::fprintf(stderr, "placeholder_images: --make needs <width>x<height>\n");
                return false;
            }
            ++i;
            continue;
        }
        if (width == 0) {
            std::fprintf(stderr, "placeholder_images: %s comes before any --make <width>x<height>\n", arg.c_str());
            return false;
        }
        const fs::path path = data / arg;
        if (path.extension() != ".png") {
            std::fprintf(stderr, "placeholder_images: %s is no PNG name\n", arg.c_str());
            return false;
        }
        if (fs::exists(path)) continue;
        fs::create_directories(path.parent_path());
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        const bool saved = save(surface, path);
        cairo_surface_destroy(surface);
        if (!saved) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <data folder> [--make <width>x<height> <path>...]...\n", argv[0]);
        return 2;
    }
    if (!makeMissing(argv[1], argc, argv)) return 2;
    const fs::path res = fs::path(argv[1]) / "res";
    std::vector<fs::path> images;
    std::vector<fs::path> atlases;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(res)) {
        if (!entry.is_regular_file()) continue;
        if (entry.path().extension() == ".png") images.push_back(entry.path());
        if (entry.path().extension() == ".atlas") atlases.push_back(entry.path());
    }
    std::sort(images.begin(), images.end());
    std::sort(atlases.begin(), atlases.end());
    bool ok = true;
    std::set<fs::path> pages;
    for (const fs::path& atlas : atlases) ok = drawAtlas(atlas, pages) && ok;
    std::size_t drawn = 0;
    for (const fs::path& image : images) {
        if (pages.count(image) != 0) continue;
        std::vector<uint8_t> bytes;
        int width = 0;
        int height = 0;
        if (!engine::FileUtils::getInstance()->readBytes(image.string(), bytes) ||
            !engine::Texture2D::readImageSize(bytes, width, height)) {
            std::fprintf(stderr, "placeholder_images: %s is not a PNG image\n", image.c_str());
            ok = false;
            continue;
        }
        ok = drawImage(image, width, height) && ok;
        ++drawn;
    }
    std::printf("placeholder_images: %zu images, %zu atlas pages\n", drawn, pages.size());
    return ok ? 0 : 1;
}
