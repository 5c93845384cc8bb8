// The one place that knows the running scene: its id (`ESceneID`), the `SceneBase` that runs it,
// and the open-form counter from which each new screen's z-order is taken. Screens are added to
// the current scene only through `addForm`, which applies the z-order rules of the window ids.
//
// Scene switching goes through `onStatusChanged`, which builds scenes from factories (the game's
// seven scene classes are registered by default; tests may register their own). A switch into
// the town hub, the battle, the rest stop or the martial-trial lobby is covered by the skeletal
// "loading" transition: the caller plays the first half (`exChangeSceneAnimation_out`, which also
// shows a random tip from `TblTips`), the manager plays the second half over the new scene. The
// manager also preloads the skeletons a scene lists in `TblPreloadAni`, dresses a hero skeleton
// with the worn equipment, and drops unused textures.
//
// Start-up (`onGameInit`) hands the file layer its search paths and the resource key and
// signature (settings with fixed defaults, never logged), then enters the logo scene. The
// manager lives to the end of the application; its destructor destroys the game's singletons in
// a fixed order. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "Common/Singleton.h"
#include "GUI/Play/MapControl.h"
#include "GUI/SceneHost.h"

namespace engine {
class Node;
}
class BaseControl;
class MenuControl;
class RoleControl;
class SceneBase;
class mySpine;

// The key and signature of the encrypted resource files. The defaults are the ones the resource
// packer writes with; the values are never logged.
struct ResourceCipher {
    std::string key = "korvad";
    std::string signature = "korvadQelPak";
};

class SceneManager : public qel::Singleton<SceneManager, qel::SingletonBase>, public SceneHost {
public:
    // Makes a new, initialised scene holding its creation reference, or null on failure.
    using SceneFactory = std::function<SceneBase*()>;

    // The z-orders of the transition's pieces over the running scene.
    static constexpr int kTransitionSkeletonOutZ = 254;
    static constexpr int kTransitionCurtainOutZ = 253;
    static constexpr int kTipsZ = 255;
    static constexpr int kTransitionSkeletonInZ = 255;
    static constexpr int kTransitionCurtainInZ = 254;
    static constexpr float kOutCurtainFade = 0.2f;
    static constexpr float kInCurtainFade = 0.3f;
    static constexpr float kInHold = 1.0f;
    static constexpr float kTextureSweepDelay = 0.02f;
    static constexpr const char* kTransitionJson = "res/spine/loading.json";
    static constexpr const char* kTransitionAtlas = "res/spine/loading.atlas";
    static constexpr const char* kTipsLayout = "uiTips.csb";

    // Destroys, in this order and each only when it exists: ConfigDataCenter, EntityMgr,
    // SpineCache, SocketProxy, SDKMgr, UIFactory, UIManager, SoundManage.
    ~SceneManager() override;

    // --- Start-up ---
    // Search paths "res", "Config", "Sound" behind the default place, the resource key and
    // signature to the file layer, then `onStartGame`.
    void onGameInit();
    // Enters the logo scene.
    void onStartGame();
    void setResourceCipher(ResourceCipher cipher) { cipher_ = std::move(cipher); }

    // --- Scenes ---
    // Switches to the scene of the id (nothing when it is the current id): resets the open-form
    // counter, builds the scene from its factory (ids 1 and above 7, and ids without a factory,
    // make none), runs it (id 0 as the first scene, the others replacing the running one), plays
    // the transition's second half over the game scenes 3, 4, 5 and 7, and records the id. A
    // scene that fails to build changes nothing: the running scene stays current with its id and
    // counter, so the same switch can be tried again.
    void onStatusChanged(int id) override;
    void registerSceneFactory(ESceneID id, SceneFactory factory);
    static bool isCoveredByTransition(int id);

    int getCurrentSceneId() const override { return currentSceneId_; }
    SceneBase* getCurrentScene() const override { return currentScene_; }
    // Set by SceneBase initialisation; cleared by the scene's destructor.
    void setCurrentScene(SceneBase* scene) override { currentScene_ = scene; }
    void forgetScene(SceneBase* scene) override;

    // Observes every switch (the host's trace): called with the id after it is recorded.
    using SceneObserver = std::function<void(int id)>;
    void setSceneObserver(SceneObserver observer) { sceneObserver_ = std::move(observer); }

    // --- Transition ---
    // First half over the running scene: the transition skeleton plays "loading"; at its event
    // "black" a black curtain fades in and the tip panel shows.
    void exChangeSceneAnimation_out();
    // Second half over the new scene: the skeleton plays "loading2" while an opaque curtain
    // fades out; both go 1.3 s later.
    void exChangeSceneAnimation_in();
    // Draws a new tip when asked, loads the tip panel over the current scene and shows the tip.
    void showGameTips(engine::Node* layout, bool newTip);
    const std::string& getTipText() const { return tipText_; }
    // The tip row index for a random fraction r in [0, 1]: int(rows x r), at most rows - 1.
    static int tipIndex(int rows, double fraction);

    // --- Screens ---
    // Adds a screen to the current scene at the z-order of its window's layer (the window table):
    // the open-form counter, the counter + 100 or + 200, or 255. Null does nothing; without a
    // current scene the screen is not added (logged).
    void addForm(engine::Node* form, int windowId) override;
    static int zOrderForWindow(int windowId, int openFormCount);

    int getOpenFormCount() const { return openFormCount_; }
    void setOpenFormCount(int count) override { openFormCount_ = count; }
    // Moves the counter. When it goes down it stays at least the number of screens the current
    // scene holds: an old scene that still held more than three screens when it went would
    // otherwise take it below them, and the next screens would open under the scene's own.
    void addOpenFormCount(int delta) override;

    // --- Resources ---
    // Loads (true) or removes (false) the skeletons `TblPreloadAni` lists for the scene (3, 4, 5
    // and 7; the battle also the deployed artifact formation's portrait); other ids do nothing.
    void preLoadSpineAni(int sceneId, bool load);
    // Drops the sprite frames nothing holds now, the textures nothing holds 0.02 s later.
    void removeUnusedTextures();
    // Dresses a hero skeleton with the worn mask (slot 0), weapon (slot 2) and costume (slot 3).
    void setHeroAvatar(mySpine* hero);

    // --- Shortcuts into the current scene ---
    // The HUD of the current scene's main screen (the battle screen's, else the rest stop's, the
    // town's or the lobby's), the battle map and the battle hero of the live battle screen; null
    // when there is none.
    MenuControl* getMenuCtrl() const;
    MapControl* getGameMap() const override;
    RoleControl* getGameRole() const;
    // The `TblGameLevelTable` row id of the level being played; -1 when there is none.
    int getGameLevelTabelIndex() const;

    // --- Tutorial ---
    // Opens the guide screen for item `step` of the guide's "GuideItem" list (`TblGameGuide`),
    // unless the guide or that item is done. A guide without a row and a step outside its list
    // are logged and open nothing.
    void showGameGuide(int guide, int step);

private:
    friend class qel::Singleton<SceneManager, qel::SingletonBase>;
    SceneManager();
    void registerGameScenes();
    int screensInCurrentScene() const;

    int currentSceneId_ = -1;
    int openFormCount_ = 0;
    SceneBase* currentScene_ = nullptr;  // not owned: the director owns scenes
    std::string tipText_;
    SceneFactory factories_[8];
    SceneObserver sceneObserver_;
    ResourceCipher cipher_;
};
