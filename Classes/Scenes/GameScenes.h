// The game's seven scenes. The three start-up scenes open their one screen: the logo scene the
// logo screen, the home scene the title screen, the loading scene the relay that restarts the
// battle. The town hub, the battle, the rest stop and the martial-trial lobby share one contract
// (`GameScene`): the scene becomes current, preloads the skeletons its screens use, opens its
// screens and asks to reconnect when the game socket is down. The town hub opens the town screen
// and the battle the battle screen; the screens of the other two come with their own units and are
// opened here once they exist.
#pragma once

#include "GUI/SceneBase.h"
#include "SceneManager.h"

class LogoScene : public SceneBase {
public:
    bool init() override;
};

class HomeScene : public SceneBase {
public:
    bool init() override;
};

class LoadingScene : public SceneBase {
public:
    bool init() override;
};

class GameScene : public SceneBase {
public:
    bool init() override;
    ESceneID getSceneId() const { return sceneId_; }

protected:
    // The scene's own screens, opened before the reconnect question; a screen that cannot be
    // opened is logged and the scene runs without it.
    virtual void openScreens() {}
    // `needsConnection`: the scene opens the reconnect question when the socket is down.
    GameScene(ESceneID id, const char* name, bool needsConnection)
        : sceneId_(id), needsConnection_(needsConnection) {
        setName(name);
    }

private:
    ESceneID sceneId_;
    bool needsConnection_;
};

// The town hub: opens the town screen.
class SelectScene : public GameScene {
public:
    SelectScene() : GameScene(SCENE_SELECT, "SelectScene", true) {}

protected:
    void openScreens() override;
};

// The battle: opens the battle screen, which runs the level.
class PlayScene : public GameScene {
public:
    PlayScene() : GameScene(SCENE_PLAY, "PlayScene", true) {}

protected:
    void openScreens() override;
};

// The rest stop: opens the rest-stop screen, which holds the visit.
class RestScene : public GameScene {
public:
    RestScene() : GameScene(SCENE_REST, "RestScene", true) {}

protected:
    void openScreens() override;
};

// The martial-trial lobby: opens the lobby screen.
class WushenjieScene : public GameScene {
public:
    WushenjieScene() : GameScene(SCENE_WUSHENJIE, "WushenjieScene", true) {}

protected:
    void openScreens() override;
};
