// What the screen framework needs of the running scene, and nothing more: the current scene and
// its id, the place a screen is added at the z-order of its window, the open-form counter the
// screens and scenes move, the scene switch, and the battle map a screen may pause. The scene
// manager implements it; the framework reaches it only through `sceneHost()`, so it knows
// nothing of how scenes are built or of the game they show.
#pragma once

namespace engine {
class Node;
}
class BaseControl;
class SceneBase;

enum ESceneID : int {
    SCENE_LOGO = 0,
    SCENE_NONE = 1,  // the id is recorded, no scene is made
    SCENE_HOME = 2,
    SCENE_SELECT = 3,  // town hub
    SCENE_PLAY = 4,    // battle
    SCENE_REST = 5,    // rest stop
    SCENE_LOADING = 6,
    SCENE_WUSHENJIE = 7,  // martial-trial lobby
};

class SceneHost {
public:
    virtual int getCurrentSceneId() const = 0;
    virtual SceneBase* getCurrentScene() const = 0;
    // A scene makes itself current when it initialises and is forgotten when it goes.
    virtual void setCurrentScene(SceneBase* scene) = 0;
    virtual void forgetScene(SceneBase* scene) = 0;
    // Adds a screen to the current scene at the z-order of its window.
    virtual void addForm(engine::Node* form, int windowId) = 0;
    virtual void addOpenFormCount(int delta) = 0;
    virtual void setOpenFormCount(int count) = 0;
    // Switches to the scene of the `ESceneID`.
    virtual void onStatusChanged(int id) = 0;
    // The battle map of the current scene, or null.
    virtual BaseControl* getGameMap() const = 0;

protected:
    ~SceneHost() = default;
};

// The application's scene host (made on first use).
SceneHost& sceneHost();
