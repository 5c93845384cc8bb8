#include "GUI/Play/PlayForm.h"

#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"
#include "Engine/System.h"
#include "GUI/UIFactory.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"

namespace {

PlayForm* liveForm = nullptr;

Player* player() { return EntityMgr::instance()->getPlayer(); }

}  // namespace

PlayForm* UIFactory::showPlayForm() { return show<PlayForm>(); }

PlayForm* PlayForm::getInstance() { return liveForm; }

PlayForm::PlayForm() : Form(kWindowId) {
    SceneManager::instance()->preLoadSpineAni(SCENE_PLAY, true);
    observers_.observe(NOTIFY_CONTINUEGAME, [this] { continueGame(); });
    observers_.observe(NOTIFY_NETWORK_OK, [this] { resumeGame(); });
    observers_.observe(NOTIFY_NETWORK_FAIL, [this] { pauseGame(); });
    observers_.observe(Not_Pause_Game, [this] { pauseGame(); });
    observers_.observe(Not_Resume_Game, [this] { resumeGame(); });
    SceneManager::instance()->removeUnusedTextures();
    SoundManage::instance()->stopAllSound();
}

PlayForm::~PlayForm() {
    observers_.stopObserving();
    if (liveForm == this) {
        liveForm = nullptr;
    }
    unscheduleUpdate();
}

bool PlayForm::init() {
    if (!Form::init()) {
        return false;
    }
    return true;
}

void PlayForm::update(float dt) {
    autoHuifuFunc(dt);
    rageTick(dt);
}

void PlayForm::beforeStory() {}

void PlayForm::storySystem(int id) {
    if (id < 0) {
        return;
    }
}

void PlayForm::continueGame() {}

void PlayForm::killAllMonster() {
    if (levelEnded_) {
        return;
    }
    levelEnded_ = true;
}

void PlayForm::showJiesuanLogic() {}

void PlayForm::showJiesuanLogic_Copy() {}

std::string PlayForm::convertBoxInfo(int type, int id, int count) { return Battle::rewardString(type, id, count); }

void PlayForm::showBossSkillName(const std::string&, const std::string&) {}

void PlayForm::attackLogic() {}

void PlayForm::pauseGame() {}

void PlayForm::resumeGame() {}

void PlayForm::calcStory(const rapidjson::Value*) {}

void PlayForm::initRole() {}

void PlayForm::initData() {}

bool PlayForm::initMap() { return false; }

void PlayForm::setCookUseCount() {}

void PlayForm::initMenu() {}

void PlayForm::beginStory() {}

void PlayForm::autoHuifuFunc(float) {}

void PlayForm::rageTick(float) {}

void PlayForm::applySettlement(const play::Settlement&) {}

void PlayForm::getHeroEXPAni() {}
