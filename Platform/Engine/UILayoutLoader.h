// Loads the screens' layout files: a JSON format of this project's own holding one tree of typed,
// named, tagged nodes with their properties and, optionally, the layout's timeline (its named
// animations). Platform/README.md ("Widgets and layout files") describes the format.
//
// Names. The game asks for layouts by the names its screens use ("uimessage.csb"). A name is
// resolved through the file layer (its root and search paths) by trying, in order:
//   "<stem>.csb" -> "ui/<stem>.json", then "<stem>.json";
//   "<stem>.json" -> "<stem>.json", then "ui/<stem>.json";
//   any other name -> the name as it is, then "ui/<name>.json".
// With the search path "res" the layouts therefore live in "res/ui/". Parsed files are cached by
// their full path; `purgeCache` forgets them (tests, or after the data changed).
//
// Faults. A missing or malformed file, or one without a root node, is logged and gives null. A
// child that is not an object is logged and skipped; an unknown node type is logged and made a
// plain node (its children are still loaded); an unknown property, a value of the wrong shape or
// a property the node's kind does not have is logged and ignored. A timeline track on a node that
// is not there does nothing.
#pragma once

#include <string>

namespace engine {

class Node;

namespace ui {

class Timeline;

class LayoutLoader {
public:
    // A new node tree (autoreleased root), or null (logged).
    static Node* createNode(const std::string& name);
    // The layout's timeline (autoreleased; run it on the node `createNode` made, then `play`), or
    // null (logged) when the file is missing or malformed. A layout without animations gives an
    // empty timeline.
    static Timeline* createTimeline(const std::string& name);

    // The same from a text in memory; `source` names it in the log.
    static Node* createNodeFromText(const std::string& text, const std::string& source);
    static Timeline* createTimelineFromText(const std::string& text, const std::string& source);

    // The full path the name resolves to, or the empty text.
    static std::string resolve(const std::string& name);
    static void purgeCache();
};

}  // namespace ui
}  // namespace engine
