// Reads a skeleton file (JSON, the project's own format) into SkeletonData, resolving the
// attachments' regions in an atlas. The format, with every member optional unless noted:
//
//   { "skeleton": { "name": "hero" },
//     "bones": [ { "name": "root" },                                  name required; parents first
//                { "name": "body", "parent": "root", "x": 0, "y": 40,
//                  "rotation": 0, "scaleX": 1, "scaleY": 1 } ],
//     "slots": [ { "name": "body", "bone": "body", "attachment": "body",  draw order, back to front
//                  "color": "ffffffff", "blend": "normal" } ],          normal|additive|multiply|screen
//     "skins": { "default": { "<slot>": { "<attachment>": {
//                  "type": "region", "path": "<region>", "x": 0, "y": 0, "rotation": 0,
//                  "scaleX": 1, "scaleY": 1, "width": 64, "height": 64, "color": "ffffffff" } } },
//                "<other skin>": { ... } },
//                mesh:  { "type": "mesh", "path": "<region>", "vertices": [x, y, ...],
//                         "uvs": [u, v, ...] (0..1 inside the region), "triangles": [i, ...] }
//                point: { "type": "point", "x": 0, "y": 0 }
//     "events": { "attack": { "int": 0, "float": 0, "string": "" } },
//     "animations": { "attack1": {
//         "duration": 0.6,                       default: the time of the last key
//         "events": [ { "time": 0.3, "name": "attack", "int": 1 } ],   values default to the event's
//         "bones": { "body": { "translate": [ { "time": 0, "x": 0, "y": 0 } ],   added to the setup
//                              "rotate": [ { "time": 0, "angle": 10 } ],          added to the setup
//                              "scale": [ { "time": 0, "x": 1, "y": 1 } ] } },    multiplies the setup
//         "slots": { "body": { "color": [ { "time": 0, "color": "ff0000ff" } ],
//                              "attachment": [ { "time": 0.1, "name": null } ] } } } } }
//
// A key may carry "stepped": true to hold its value until the next key. Colours are "rrggbbaa".
// Anything malformed (a wrong type, an unknown parent, bone, slot, event or region, a mesh with
// inconsistent arrays, an event outside its animation) fails the whole read with a message.
#pragma once

#include <memory>
#include <string>

#include "Skeleton/SkeletonData.h"

namespace engine::skel {

class Atlas;

// `scale` multiplies every length (positions, sizes, vertices, translations).
std::unique_ptr<SkeletonData> readSkeletonJson(const std::string& text, const Atlas& atlas, float scale,
                                               std::string& error);

}  // namespace engine::skel
