// The one place that knows the running scene: its id (`ESceneID`), the `SceneBase` that runs it,
// and the open-form counter from which each new screen's z-order is taken. Screens are added to
// the current scene only through `addForm`, which applies the z-order rules of the window ids.
// Scene switching goes through `onStatusChanged`, which builds scenes from factories that the
// scene classes register (so the manager does not depend on every scene); the loading
// transition, preloading and the game shortcuts are added on top of this. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "Common/Singleton.h"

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

class SceneManager : public qel::Singleton<SceneManager, qel::SingletonBase> {
public:
    // Makes a new, initialised scene holding its creation reference, or null on failure.
    using SceneFactory = std::function<SceneBase*()>;

    ~SceneManager() override;

    // --- Scenes ---
    // Switches to the scene of the id (nothing when it is the current id): resets the open-form
    // counter, builds the scene from its factory (ids 1 and above 7, and ids without a factory,
    // make none), runs it (id 0 as the first scene, the others replacing the running one), and
    // records the id.
    void onStatusChanged(int id);
    void registerSceneFactory(ESceneID id, SceneFactory factory);

    int getCurrentSceneId() const { return currentSceneId_; }
    SceneBase* getCurrentScene() const { return currentScene_; }
    // Set by SceneBase initialisation; cleared by the scene's destructor.
    void setCurrentScene(SceneBase* scene) { currentScene_ = scene; }
    void forgetScene(SceneBase* scene);

    // --- Screens ---
    // Adds a screen to the current scene at the z-order of its window id: 52 and 74 at
    // counter + 100, 72 and 75 at counter + 200, 82 at 255, others at the counter. Null does
    // nothing; without a current scene the screen is not added (logged).
    void addForm(engine::Node* form, int windowId);
    static int zOrderForWindow(int windowId, int openFormCount);

    int getOpenFormCount() const { return openFormCount_; }
    void setOpenFormCount(int count) { openFormCount_ = count; }
    void addOpenFormCount(int delta) { openFormCount_ += delta; }

    // --- Shortcuts into the current scene ---
    // The HUD of the current scene's main screen, and the battle map; none exists yet in this
    // layer, so both are null until the town, battle and rest-stop screens provide them.
    BaseControl* getMenuCtrl() const { return nullptr; }
    BaseControl* getGameMap() const { return nullptr; }

    const std::string& getTipText() const { return tipText_; }

private:
    friend class qel::Singleton<SceneManager, qel::SingletonBase>;
    SceneManager();

    int currentSceneId_ = -1;
    int openFormCount_ = 0;
    SceneBase* currentScene_ = nullptr;  // not owned: the director owns scenes
    std::string tipText_;
    SceneFactory factories_[8];
};
