/*
 * Turns property names and JSON values into setter calls on nodes. A value takes two steps:
 * readPropertyValue checks its shape against a table entry and fills a PropertyValue, then the
 * entry's `apply` casts the node to the kind it needs and calls the setter. The `apply` functions
 * index the numbers without looking at the count, so they must be given values read for the same
 * entry. False from `apply` means either a node of another kind or a word the property does not
 * know. interpolate blends two such values into a third that `apply` takes in the same way.
 */
#include "Engine/UILayoutProperties.h"

#include <cmath>
#include <cstring>

#include "Engine/Node.h"
#include "Engine/UIButton.h"
#include "Engine/UICheckBox.h"
#include "Engine/UIImageView.h"
#include "Engine/UILayout.h"
#include "Engine/UIListView.h"
#include "Engine/UILoadingBar.h"
#include "Engine/UIScrollView.h"
#include "Engine/UIText.h"
#include "Engine/UITextField.h"
#include "Engine/UIWidget.h"

namespace engine {
namespace ui {

namespace {

using V = PropertyValue;

// What layout numbers can mean. Lengths and positions stay within a hundred thousand units (a
// long scroll view's content, far beyond any screen); colour channels and opacities are bytes.
constexpr double kMaxLength = 100000;
// A negative width, height or margin is raised to 0 here, while kCoordinate lets positions go
// below zero.
constexpr NumberRange kLength{0, kMaxLength};
constexpr NumberRange kCoordinate{-kMaxLength, kMaxLength};
constexpr NumberRange kByte{0, 255};
constexpr NumberRange kPercent{0, 100};
// Starts at 1, so a font size of 0 in a file becomes 1.
constexpr NumberRange kFontSize{1, 1000};
// Zero has to stay inside this range: it is how a file switches the outline off (see
// "outlineWidth").
constexpr NumberRange kOutline{0, 100};
constexpr NumberRange kCount{0, 1000000};
// Negative factors are allowed, since they mirror a node.
constexpr NumberRange kScale{-1000, 1000};
constexpr NumberRange kFraction{-10, 10};  // anchor points, in content sizes
constexpr NumberRange kAngle{-36000, 36000};
// Both ends fit a 32-bit int, so the casts to int in "z" and "tag" are defined for every number
// the reader lets through.
constexpr NumberRange kInteger{-1000000000, 1000000000};  // z orders and tags

// Rounds to the nearest whole number, halves away from zero, then clamps: 127.5 gives 128, 300
// gives 255 and -3 gives 0. Without the clamp the narrowing cast would wrap, turning 256 into 0.
// Fractions arise when interpolate blends two colours.
uint8_t toByte(float v) {
    const long rounded = std::lround(v);
    return static_cast<uint8_t>(rounded < 0 ? 0 : (rounded > 255 ? 255 : rounded));
}

Color3B color3(const V& v) { return Color3B(toByte(v.numbers[0]), toByte(v.numbers[1]), toByte(v.numbers[2])); }
// The alpha is optional. With three numbers the fourth is still 0 from the reset value, which
// would make the colour fully transparent, so the count decides: [255, 0, 0] gives an alpha of
// 255.
Color4B color4(const V& v) {
    return Color4B(toByte(v.numbers[0]), toByte(v.numbers[1]), toByte(v.numbers[2]),
                   v.count > 3 ? toByte(v.numbers[3]) : 255);
}
// One number serves both axes. Of the entries that use this, only "scale" accepts a single number;
// "anchor" and "position" require two.
Vec2 vec2(const V& v) { return Vec2(v.numbers[0], v.count > 1 ? v.numbers[1] : v.numbers[0]); }
Size size2(const V& v) { return Size(v.numbers[0], v.count > 1 ? v.numbers[1] : v.numbers[0]); }

// The cast matches derived kinds as well, so an entry written for ScrollView also applies to a
// ListView or a PageView. The pointer form gives null on a mismatch, where a reference cast would
// throw.
template <class T>
T* as(Node& node) {
    return dynamic_cast<T*>(&node);
}

// Applies `set` when the node is of kind T.
template <class T, class Set>
bool on(Node& node, const Set& set) {
    T* typed = as<T>(node);
    // This false is what lets entries chain kinds with `||`: the next kind is tried only when the
    // node was not of this one, and a false from the last tells the caller that the node has no
    // such property.
    if (!typed) return false;
    set(*typed);
    // True says that the setter was called, not that it succeeded; an image that fails to load is
    // not reported through here.
    return true;
}

// Matches whole words, case included. `out` is left unset on false, so the caller must test the
// result before reading it.
bool textAlignment(const std::string& text, TextHAlignment& out) {
    if (text == "left") out = TextHAlignment::Left;
    else if (text == "center") out = TextHAlignment::Center;
    else if (text == "right") out = TextHAlignment::Right;
    else return false;
    return true;
}

// Follows the same contract as textAlignment; "center" is a word in both, and the property's name
// decides which of the two is asked.
bool textVAlignment(const std::string& text, TextVAlignment& out) {
    if (text == "top") out = TextVAlignment::Top;
    else if (text == "center") out = TextVAlignment::Center;
    else if (text == "bottom") out = TextVAlignment::Bottom;
    else return false;
    return true;
}

// The lambdas capture nothing, which is what lets them be stored as plain function pointers. Text
// and flag entries write 0, 0 for the counts, which are not read for those kinds, and an entry
// without a range accepts kAnyFloat. Names must be unique, because findProperty stops at the first
// match. A new entry belongs after everything whose setter could overwrite its effect.
const PropertyInfo kTable[] = {
    // --- What a widget shows (before the size, which may override the shown image's size) ---
    {"image", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) {
         return on<ImageView>(n, [&](ImageView& w) { w.loadTexture(v.text); }) ||
                on<LoadingBar>(n, [&](LoadingBar& w) { w.loadTexture(v.text); });
     }},
    {"background", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) { return on<CheckBox>(n, [&](CheckBox& w) { w.loadTextureBackGround(v.text); }); }},
    {"cross", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) { return on<CheckBox>(n, [&](CheckBox& w) { w.loadTextureFrontCross(v.text); }); }},
    {"normal", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) { return on<Button>(n, [&](Button& w) { w.loadTextureNormal(v.text); }); }},
    {"pressed", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) { return on<Button>(n, [&](Button& w) { w.loadTexturePressed(v.text); }); }},
    {"disabled", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) { return on<Button>(n, [&](Button& w) { w.loadTextureDisabled(v.text); }); }},
    {"backgroundImage", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) { return on<Layout>(n, [&](Layout& w) { w.setBackGroundImage(v.text); }); }},
    {"scale9", PropertyKind::Flag, 0, 0,
     [](Node& n, const V& v) {
         return on<ImageView>(n, [&](ImageView& w) { w.setScale9Enabled(v.flag); }) ||
                on<Button>(n, [&](Button& w) { w.setScale9Enabled(v.flag); });
     }},
    {"capInsets", PropertyKind::Numbers, 4, 4,
     [](Node& n, const V& v) {
         // The reader accepts exactly four numbers for this entry, so all four indexes hold values
         // from the file.
         return on<ImageView>(n, [&](ImageView& w) {
             w.setCapInsets(Rect(v.numbers[0], v.numbers[1], v.numbers[2], v.numbers[3]));
         });
     }, kLength},
    {"font", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) {
         return on<Text>(n, [&](Text& w) { w.setFontName(v.text); }) ||
                on<TextField>(n, [&](TextField& w) { w.setFontName(v.text); });
     }},
    {"fontSize", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) {
         return on<Text>(n, [&](Text& w) { w.setFontSize(v.numbers[0]); }) ||
                on<TextField>(n, [&](TextField& w) { w.setFontSize(v.numbers[0]); });
     }, kFontSize},
    {"charMap", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) {
         // setProperty takes all five atlas settings at once, so "charMap", "itemSize" and
         // "startChar" each change their own part and pass the current values back for the rest. A
         // file may therefore give the three in separate properties without one undoing another.
         return on<TextAtlas>(n, [&](TextAtlas& w) {
             w.setProperty(w.getString(), v.text, w.getItemWidth(), w.getItemHeight(), std::string(1, w.getStartChar()));
         });
     }},
    {"itemSize", PropertyKind::Numbers, 2, 2,
     [](Node& n, const V& v) {
         return on<TextAtlas>(n, [&](TextAtlas& w) {
             w.setProperty(w.getString(), w.getCharMapFile(), v.numbers[0], v.numbers[1],
                           std::string(1, w.getStartChar()));
         });
     }, kLength},
    {"startChar", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) {
         // Here the file's text goes in as it stands, while the two entries above build a
         // one-character text from the start character they read back.
         return on<TextAtlas>(n, [&](TextAtlas& w) {
             w.setProperty(w.getString(), w.getCharMapFile(), w.getItemWidth(), w.getItemHeight(), v.text);
         });
     }},
    {"text", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) {
         return on<Text>(n, [&](Text& w) { w.setString(v.text); }) ||
                on<TextAtlas>(n, [&](TextAtlas& w) { w.setString(v.text); }) ||
                on<TextField>(n, [&](TextField& w) { w.setString(v.text); });
     }},
    {"areaSize", PropertyKind::Numbers, 2, 2,
     [](Node& n, const V& v) { return on<Text>(n, [&](Text& w) { w.setTextAreaSize(size2(v)); }); }, kLength},
    {"placeholder", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) { return on<TextField>(n, [&](TextField& w) { w.setPlaceHolder(v.text); }); }},
    {"maxLength", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) {
         // The cast drops the fraction: 12.9 becomes 12.
         return on<TextField>(n, [&](TextField& w) { w.setMaxLength(static_cast<int>(v.numbers[0])); });
     }, kCount},
    {"textColor", PropertyKind::Numbers, 3, 4,
     [](Node& n, const V& v) {
         return on<Text>(n, [&](Text& w) { w.setTextColor(color4(v)); }) ||
                on<TextField>(n, [&](TextField& w) { w.setTextColor(color4(v)); });
     }, kByte},
    {"outlineColor", PropertyKind::Numbers, 3, 4,
     [](Node& n, const V& v) {
         // enableOutline needs a colour and a width together. A text that has an outline keeps its
         // width; one without gets 1, so that a colour alone already shows. "outlineWidth" comes
         // later in the table and replaces that 1 when the file gives a width.
         return on<Text>(n, [&](Text& w) { w.enableOutline(color4(v), w.getOutlineSize() > 0 ? w.getOutlineSize() : 1); });
     }, kByte},
    {"outlineWidth", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) {
         return on<Text>(n, [&](Text& w) {
             // The fraction is cut before the test, so 0.5 counts as 0 and turns the outline off,
             // while 2.7 draws it with width 2 in the colour set before.
             const int width = static_cast<int>(v.numbers[0]);
             if (width > 0) w.enableOutline(w.getOutlineColor(), width);
             else w.disableOutline();
         });
     }, kOutline},
    {"hAlign", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) {
         TextHAlignment alignment;
         // The order matters: `alignment` is only read after the word was recognised. An unknown
         // word and a node that is not a Text give the same false.
         return textAlignment(v.text, alignment) &&
                on<Text>(n, [&](Text& w) { w.setTextHorizontalAlignment(alignment); });
     }},
    {"vAlign", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) {
         TextVAlignment alignment;
         // As for "hAlign", the word is checked first, so an unknown one leaves the node
         // untouched.
         return textVAlignment(v.text, alignment) &&
                on<Text>(n, [&](Text& w) { w.setTextVerticalAlignment(alignment); });
     }},
    {"title", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) { return on<Button>(n, [&](Button& w) { w.setTitleText(v.text); }); }},
    {"titleFont", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) { return on<Button>(n, [&](Button& w) { w.setTitleFontName(v.text); }); }},
    {"titleFontSize", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) { return on<Button>(n, [&](Button& w) { w.setTitleFontSize(v.numbers[0]); }); },
     kFontSize},
    {"titleColor", PropertyKind::Numbers, 3, 3,
     [](Node& n, const V& v) { return on<Button>(n, [&](Button& w) { w.setTitleColor(color3(v)); }); }, kByte},
    {"pressedZoom", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) {
         return on<Button>(n, [&](Button& w) {
             // One number drives two settings: 0 switches the pressed action off, and any other
             // value switches it on and becomes the zoom scale.
             w.setPressedActionEnabled(v.numbers[0] != 0.f);
             w.setZoomScale(v.numbers[0]);
         });
     }, kScale},
    {"backgroundColorType", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) {
         BackGroundColorType type;
         // Unknown words leave before the node is touched, so `type` is set on every path that
         // reaches the setter.
         if (v.text == "none") type = BackGroundColorType::None;
         else if (v.text == "solid") type = BackGroundColorType::Solid;
         else if (v.text == "gradient") type = BackGroundColorType::Gradient;
         else return false;
         return on<Layout>(n, [&](Layout& w) { w.setBackGroundColorType(type); });
     }},
    {"backgroundColor", PropertyKind::Numbers, 3, 3,
     [](Node& n, const V& v) {
         // The setter takes both ends of the gradient, so the end colour is read back and passed
         // on; "backgroundEndColor" does the reverse. Applied one after the other, the two entries
         // keep each other's colour.
         return on<Layout>(n, [&](Layout& w) { w.setBackGroundColor(color3(v), w.getBackGroundEndColor()); });
     }, kByte},
    {"backgroundEndColor", PropertyKind::Numbers, 3, 3,
     [](Node& n, const V& v) {
         return on<Layout>(n, [&](Layout& w) { w.setBackGroundColor(w.getBackGroundColor(), color3(v)); });
     }, kByte},
    {"backgroundOpacity", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) { return on<Layout>(n, [&](Layout& w) { w.setBackGroundColorOpacity(toByte(v.numbers[0])); }); },
     kByte},
    {"clipping", PropertyKind::Flag, 0, 0,
     [](Node& n, const V& v) { return on<Layout>(n, [&](Layout& w) { w.setClippingEnabled(v.flag); }); }},

    {"percent", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) { return on<LoadingBar>(n, [&](LoadingBar& w) { w.setPercent(v.numbers[0]); }); },
     kPercent},
    {"barDirection", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) {
         // Rejecting other words first lets the choice below treat whatever is not "left" as
         // "right".
         if (v.text != "left" && v.text != "right") return false;
         return on<LoadingBar>(n, [&](LoadingBar& w) {
             w.setDirection(v.text == "left" ? LoadingBar::Direction::Left : LoadingBar::Direction::Right);
         });
     }},
    {"selected", PropertyKind::Flag, 0, 0,
     [](Node& n, const V& v) { return on<CheckBox>(n, [&](CheckBox& w) { w.setSelected(v.flag); }); }},
    {"scrollDirection", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) {
         ScrollDirection direction;
         if (v.text == "none") direction = ScrollDirection::None;
         else if (v.text == "vertical") direction = ScrollDirection::Vertical;
         else if (v.text == "horizontal") direction = ScrollDirection::Horizontal;
         else if (v.text == "both") direction = ScrollDirection::Both;
         else return false;
         return on<ScrollView>(n, [&](ScrollView& w) { w.setDirection(direction); });
     }},
    {"itemsMargin", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) { return on<ListView>(n, [&](ListView& w) { w.setItemsMargin(v.numbers[0]); }); },
     kLength},
    {"gravity", PropertyKind::Text, 0, 0,
     [](Node& n, const V& v) {
         // Static, so the pairs are not built again on each call.
         static const struct { const char* name; ListViewGravity gravity; } kGravities[] = {
             {"left", ListViewGravity::Left}, {"right", ListViewGravity::Right},
             {"centerHorizontal", ListViewGravity::CenterHorizontal}, {"top", ListViewGravity::Top},
             {"bottom", ListViewGravity::Bottom}, {"centerVertical", ListViewGravity::CenterVertical}};
         for (const auto& entry : kGravities) {
             // Also false when the word is known but the node is no ListView. Whether a gravity
             // fits the list's direction is not checked here; ListView::refreshView centres the
             // items for one that does not.
             if (v.text == entry.name) return on<ListView>(n, [&](ListView& w) { w.setGravity(entry.gravity); });
         }
         return false;
     }},
    {"scrollBar", PropertyKind::Flag, 0, 0,
     [](Node& n, const V& v) { return on<ScrollView>(n, [&](ScrollView& w) { w.setScrollBarEnabled(v.flag); }); }},

    // --- Geometry ---
    {"size", PropertyKind::Numbers, 2, 2,
     [](Node& n, const V& v) { n.setContentSize(size2(v)); return true; },
     kLength},
    {"anchor", PropertyKind::Numbers, 2, 2,
     [](Node& n, const V& v) { n.setAnchorPoint(vec2(v)); return true; },
     kFraction},
    {"position", PropertyKind::Numbers, 2, 2,
     [](Node& n, const V& v) { n.setPosition(vec2(v)); return true; },
     kCoordinate},
    {"x", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) { n.setPositionX(v.numbers[0]); return true; },
     kCoordinate},
    {"y", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) { n.setPositionY(v.numbers[0]); return true; },
     kCoordinate},
    {"scale", PropertyKind::Numbers, 1, 2,
     [](Node& n, const V& v) {
         // A single number scales both axes. "scaleX" and "scaleY" follow in the table, so with
         // "scale" 2 and "scaleX" 3 the node ends at 3 by 2 when applied in table order.
         const Vec2 s = vec2(v);
         n.setScale(s.x, s.y);
         return true;
     }, kScale},
    {"scaleX", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) { n.setScaleX(v.numbers[0]); return true; },
     kScale},
    {"scaleY", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) { n.setScaleY(v.numbers[0]); return true; },
     kScale},
    {"rotation", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) { n.setRotation(v.numbers[0]); return true; },
     kAngle},
    {"z", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) { n.setLocalZOrder(static_cast<int>(v.numbers[0])); return true; }, kInteger},
    {"tag", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) { n.setTag(static_cast<int>(v.numbers[0])); return true; },
     kInteger},

    {"innerSize", PropertyKind::Numbers, 2, 2,
     [](Node& n, const V& v) { return on<ScrollView>(n, [&](ScrollView& w) { w.setInnerContainerSize(size2(v)); }); },
     kLength},

    // --- Look ---
    {"visible", PropertyKind::Flag, 0, 0, [](Node& n, const V& v) { n.setVisible(v.flag); return true; }},
    {"opacity", PropertyKind::Numbers, 1, 1,
     [](Node& n, const V& v) { n.setOpacity(toByte(v.numbers[0])); return true; },
     kByte},
    {"color", PropertyKind::Numbers, 3, 3, [](Node& n, const V& v) { n.setColor(color3(v)); return true; }, kByte},

    // --- Widget states ---
    {"touchEnabled", PropertyKind::Flag, 0, 0,
     [](Node& n, const V& v) { return on<Widget>(n, [&](Widget& w) { w.setTouchEnabled(v.flag); }); }},
    {"swallowTouches", PropertyKind::Flag, 0, 0,
     [](Node& n, const V& v) { return on<Widget>(n, [&](Widget& w) { w.setSwallowTouches(v.flag); }); }},
    {"propagateTouches", PropertyKind::Flag, 0, 0,
     [](Node& n, const V& v) { return on<Widget>(n, [&](Widget& w) { w.setPropagateTouchEvents(v.flag); }); }},
    {"enabled", PropertyKind::Flag, 0, 0,
     [](Node& n, const V& v) { return on<Widget>(n, [&](Widget& w) { w.setEnabled(v.flag); }); }},
    {"bright", PropertyKind::Flag, 0, 0,
     [](Node& n, const V& v) { return on<Widget>(n, [&](Widget& w) { w.setBright(v.flag); }); }},
};

}  // namespace

const PropertyInfo* propertyTable() { return kTable; }
// Counted from the array itself, so a new entry is included without further change. The table has
// no end marker; loops over propertyTable must stop at this count.
std::size_t propertyCount() { return sizeof(kTable) / sizeof(kTable[0]); }

// A linear search with exact, case-sensitive comparison. The pointer refers to the constant table
// and stays valid for the whole run; an unknown name gives null.
const PropertyInfo* findProperty(const std::string& name) {
    for (const PropertyInfo& info : kTable) {
        if (name == info.name) return &info;
    }
    return nullptr;
}

bool readPropertyValue(const PropertyInfo& info, const rapidjson::Value& json, PropertyValue& out,
                       std::string* clamped) {
    // Starts from an empty value, so a reused `out` carries nothing over from an earlier read.
    // After a false, `out` may hold some numbers already converted, but its count is still 0.
    out = PropertyValue();
    if (clamped != nullptr) clamped->clear();
    switch (info.kind) {
        case PropertyKind::Text:
            if (!json.IsString()) return false;
            // Copies by length instead of up to the first zero character, which a JSON string may
            // contain.
            out.text.assign(json.GetString(), json.GetStringLength());
            return true;
        case PropertyKind::Flag:
            if (!json.IsBool()) return false;
            out.flag = json.GetBool();
            return true;
        case PropertyKind::Numbers:
            break;
    }
    // A bare number is treated as a list of one from here on.
    rapidjson::SizeType count = 1;
    if (json.IsArray()) {
        count = json.Size();
        // Besides checking the shape, this bound keeps the loop inside the four slots of
        // `numbers`: no table entry allows more than 4. An empty array fails too, since number
        // entries ask for at least 1.
        if (count < static_cast<rapidjson::SizeType>(info.minCount) ||
            count > static_cast<rapidjson::SizeType>(info.maxCount)) {
            return false;
        }
    } else if (!json.IsNumber() || info.minCount > 1) {
        // A bare number will do only where one is enough: "scale": 2 is accepted, "size": 100 is
        // refused.
        return false;
    }
    std::string note;
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        const rapidjson::Value& number = json.IsArray() ? json[i] : json;
        // One element of another type rejects the whole array.
        if (!number.IsNumber()) return false;
        // The note is passed only while it is still empty, so it describes the first number that
        // was clamped. For a colour of [300, -5, 0] the result is 255, 0, 0 and the note speaks of
        // the 300.
        out.numbers[i] = floatInRange(number.GetDouble(), info.range, note.empty() ? &note : nullptr);
    }
    out.count = static_cast<int>(count);
    if (clamped != nullptr) *clamped = note;
    return true;
}

// From `t` 1 on the result is `to` itself, which avoids rounding at the end and is the moment
// texts and flags switch.
PropertyValue interpolate(const PropertyValue& from, const PropertyValue& to, float t) {
    if (t >= 1.f) return to;
    // Texts and flags have a count of 0 and so hold `from` until the end. Number values of
    // different lengths do the same: a scale keyed as 2 and then as [1, 3] jumps instead of
    // blending.
    if (from.count == 0 || from.count != to.count) return from;
    PropertyValue out = from;
    // Each number moves in a straight line: from 10 to 20 at 0.25 gives 12.5. `t` is not limited
    // at its lower end.
    for (int i = 0; i < from.count; ++i) out.numbers[i] = from.numbers[i] + (to.numbers[i] - from.numbers[i]) * t;
    return out;
}

}  // namespace ui
}  // namespace engine
