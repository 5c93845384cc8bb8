// The scenes as the host names them: each `ESceneID` with its constant's name, which roads write,
// and the name the trace gives it. The one list of both.
#pragma once

#include <cstring>

#include "SceneManager.h"

struct SceneRow {
    ESceneID id;
    const char* constant;   // "SCENE_HOME"
    const char* traceName;  // "home"
};

inline constexpr SceneRow kSceneRows[] = {
    {SCENE_LOGO, "SCENE_LOGO", "logo"},
    {SCENE_NONE, "SCENE_NONE", "no scene"},
    {SCENE_HOME, "SCENE_HOME", "home"},
    {SCENE_SELECT, "SCENE_SELECT", "town hub"},
    {SCENE_PLAY, "SCENE_PLAY", "battle"},
    {SCENE_REST, "SCENE_REST", "rest stop"},
    {SCENE_LOADING, "SCENE_LOADING", "loading"},
    {SCENE_WUSHENJIE, "SCENE_WUSHENJIE", "martial-trial lobby"},
};

inline const SceneRow* findScene(int id) {
    for (const SceneRow& row : kSceneRows) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

inline const SceneRow* findSceneByConstant(const char* constant) {
    for (const SceneRow& row : kSceneRows) {
        if (std::strcmp(row.constant, constant) == 0) return &row;
    }
    return nullptr;
}
