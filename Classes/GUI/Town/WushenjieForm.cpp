/*
 * Builds a lobby street with its NPCs, top-ranked figures, strolling walkers and the player's
 * hero, and wires their buttons. init() runs the set-up in a fixed order: initUI() finds the
 * layers and attaches the pager, which initRole() then relies on for the hero's entrance. From
 * there pager_ drives the paging and calls heroWalks() and heroStands() to switch the hero's
 * animation. Two notifications refresh the hero's looks and the trial hint while the form lives.
 * Player and rank data are fetched anew at each use, and their absence is tolerated.
 */
#include "GUI/Town/WushenjieForm.h"

#include <string>

#include "Common/QelLayout.h"
#include "Config/ConfigDataCenter.h"
#include "Engine/Log.h"
#include "Engine/UIImageView.h"
#include "GUI/FormKit.h"
#include "GUI/Town/HeroOutfit.h"
#include "GUI/Play/MenuControl.h"
#include "GUI/SceneHost.h"
#include "GUI/Town/LobbyWalkers.h"
#include "GUI/Town/RoleCtrl.h"
#include "GUI/UIFactory.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "Logic/Rank.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Spine/SpineCache.h"
#include "Spine/mySpine.h"

namespace {

// The form that getInstance() hands out, without owning it. It is set at the end of a successful
// init(), so a form whose layout failed to load never appears here.
WushenjieForm* liveForm = nullptr;

constexpr const char* kIdle = "idle";
constexpr const char* kWalk = "walk";
constexpr const char* kStreetLayers[] = {"staticLayer", "farLayer", "farLayer_1", "middleLayer", "nearLayer"};

// Null without a current player, so callers test the result before looking anything up.
const Rank* currentRank() {
    const Player* const player = EntityMgr::currentPlayer();
    return player != nullptr ? player->getRank() : nullptr;
}

template <class T = engine::Node>
T* findIn(engine::Node* parent, const std::string& name) {
    return formkit::find<T>(parent, name, WushenjieForm::kLayout);
}

std::string topPlaceName(int rank) { return "Panel_player" + std::to_string(rank); }

// A skeleton standing at the middle of the foot of `place`, looping `animation`; null when the
// skeleton cannot be loaded.
mySpine* addStandingSkeleton(engine::Node* place, const char* json, const char* atlas, const char* animation) {
    if (place == nullptr) {
        return nullptr;
    }
    mySpine* const skeleton = SpineCache::instance()->AddSpineAni(json, atlas);
    if (skeleton == nullptr) {
        return nullptr;
    }
    // Half the width centres the figure: in a place 200 wide it stands at x 100.
    skeleton->setPosition(place->getContentSize().width / 2.f, 0.f);
    place->addChild(skeleton);
    skeleton->setAnimation(0, animation, true);
    return skeleton;
}

void loop(mySpine* skeleton, const char* animation) {
    if (skeleton != nullptr) {
        // Without the reset, bones and slots that the new animation does not key would keep the
        // pose the last one left them in.
        skeleton->setToSetupPose();
        skeleton->setAnimation(0, animation, true);
    }
}

}  // namespace

WushenjieForm* UIFactory::showWushenjieForm() { return show<WushenjieForm>(); }

WushenjieForm::WushenjieForm() : Form(kWindowId) {
    // The scene has loaded its skeletons (its preload list) before opening the screen.
    SceneManager::instance()->removeUnusedTextures();
    observers_.observe(NOTIFY_REFRESH_BAGFORM, [this] { refreshHeroSkin(); });
    observers_.observe(NOTIFY_REFRESHTISHENGTIPS, [this] { refreshTishengTips(); });
}

WushenjieForm::~WushenjieForm() {
    removeAllRoles();
    // Another form may have registered itself in the meantime, and its entry must survive the end
    // of this one.
    if (liveForm == this) {
        liveForm = nullptr;
    }
}

WushenjieForm* WushenjieForm::getInstance() { return liveForm; }

bool WushenjieForm::init() {
    if (initWithLayout(kLayout) == nullptr) {
        return false;
    }
    initUI();
    initNPCs();
    initRole();

    Player* const player = EntityMgr::currentPlayer();
    // The guide opens only between two steps: kGuideDone is completed and kGuideNext is not.
    if (player != nullptr && player->getGameGuideItemStatus(kGuideDone) && !player->getGameGuideItemStatus(kGuideNext)) {
        SceneManager::instance()->showGameGuide(kGuide, kGuideStep);
    }
    if (player != nullptr && player->gameModel == kModelTrial) {
        UIFactory::instance()->showWuLianForm();
    }

    menu_ = MenuControl::create();
    if (menu_ != nullptr) {
        addChild(menu_, kHudZ);
        menu_->setWushenjieFormStatus();
    } else {
        QEL_LOGE("WushenjieForm: the HUD could not be built; the lobby runs without it");
    }
    if (player != nullptr) {
        // Entering the lobby sets curBlood to the first entry of totalProperty. Without entries
        // the value stays as it was, since front() on an empty container is undefined. The HUD is
        // told afterwards, so it shows the new value.
        if (!player->totalProperty.empty()) {
            player->curBlood = player->totalProperty.front();
        }
        if (menu_ != nullptr) {
            menu_->setBloodStatus(player->curBlood);
        }
    }
    scheduleUpdate();
    SoundManage::instance()->playSound(kMusic);
    liveForm = this;
    return true;
}

// --- set-up ---------------------------------------------------------------------------------

void WushenjieForm::initUI() {
    engine::Node* const root = getRootNode();
    for (const char* layer : kStreetLayers) {
        if (engine::Node* const node = findIn(root, layer)) {
            node->setScale(QEL_SCALE_X, QEL_SCALE_Y);
        }
    }
    walkerLayer_ = findIn(root, "Panel_role");
    heroHolder_ = findIn(walkerLayer_, "Panel_hero");
    // Hidden until initRole() has put the holder at its starting point.
    formkit::showNode(heroHolder_, false);
    const float width = getWindowSize().width;
    // The root node is the street that scrolls, while the arrows are added to the form itself and
    // so stay in place. The first stop is the middle of the window: 320 at a width of 640.
    pager_.attach(*this, root, heroHolder_, width, engine::Vec2(0.5f * width, kHeroY * QEL_SCALE_Y), kArrowZ,
                  {[this](bool forward) { heroWalks(forward); }, [this] { heroStands(); }});
}

void WushenjieForm::initNPCs() {
    npcLayer_ = findIn(getRootNode(), "Panel_npc");
    engine::Node* const home = findIn(npcLayer_, "Panel_huicheng");
    formkit::scalePosition(home);
    formkit::bindButton(home, [this] { onHuichengBtnClick(); });
    addStandingSkeleton(home, kHomeNpcJson, kHomeNpcAtlas, "wudaoshilian");

    engine::Node* const trial = findIn(npcLayer_, "Panel_wulian");
    formkit::scalePosition(trial);
    formkit::bindButton(trial, [this] { onWudaoshilianBtnClick(); });
    addStandingSkeleton(trial, kTrialNpcJson, kTrialNpcAtlas, "idle");
    trialHint_ = findIn<engine::ui::ImageView>(trial, "Image_tip");
    if (trialHint_ != nullptr) {
        trialHint_->setLocalZOrder(kHintZ);
        // The hint icon has a binding of its own, so a tap on it does the same as a tap on the
        // NPC.
        formkit::bindButton(trialHint_, [this] { onWudaoshilianBtnClick(); });
    }

    for (int rank = 1; rank <= kTopPlayers; ++rank) {
        engine::Node* const place = findIn(npcLayer_, topPlaceName(rank));
        formkit::scalePosition(place);
        // Node names count ranks from 1 and tags from 0: "Panel_player3" gets tag 2, and
        // onPlayerBtnClick() adds the 1 back. The tag is captured by value because the loop
        // variable is gone by the time of a tap.
        formkit::bindButton(place, [this, tag = rank - 1] { onPlayerBtnClick(tag); });
        if (place != nullptr) {
            place->setTag(rank - 1);
        }
    }
    refreshTishengTips();
    RefreshNPCData();
}

void WushenjieForm::refreshTishengTips() {
    const Player* const player = EntityMgr::currentPlayer();
    // The length is tested before the slot is read, so a short list hides the hint, as does a flag
    // other than 1.
    const bool playsLeft = player != nullptr && static_cast<int>(player->hintFlags.size()) > kTrialHintSlot &&
                           player->hintFlags[kTrialHintSlot] == 1;
    formkit::showNode(trialHint_, playsLeft);
}

void WushenjieForm::RefreshNPCData() {
    const Rank* const rank = currentRank();
    for (int i = 1; i <= kTopPlayers; ++i) {
        engine::Node* const place = engine::ui::seekNodeByName(npcLayer_, topPlaceName(i));
        if (place == nullptr) {
            continue;  // told once by the set-up's lookup
        }
        // A reference to the array slot, so that clearing and refilling `figure` below updates
        // what getTopFigure() returns.
        mySpine*& figure = topFigures_[static_cast<std::size_t>(i - 1)];
        if (figure != nullptr) {  // drawn again from the profile as it is now
            figure->removeFromParent();
            figure = nullptr;
        }
        const obj_rank_playerinfo* const info = rank != nullptr ? rank->findPlayerInfoByIndex(i) : nullptr;
        // A rank nobody holds hides its whole place, and the figure stays null.
        place->setVisible(info != nullptr);
        if (info == nullptr) {
            continue;
        }
        // Set as an absolute value, so repeated refreshes do not add up.
        place->setScale(kFigureScale);
        figure = addStandingSkeleton(place, kHeroSkeletonJson, kHeroSkeletonAtlas, kIdle);
        if (figure != nullptr) {
            figure->setScaleX(-1.f);
            setHeroAvatar(figure, *info);
        }
    }
}

void WushenjieForm::setHeroAvatar(mySpine* skeleton, const obj_rank_playerinfo& info) {
    // The outfit comes from the equipment in the ranked player's profile, not from the current
    // player.
    dressHero(skeleton, outfitFromWornItems(info.equips));
}

engine::Node* WushenjieForm::getTopPlace(int rank) const {
    return npcLayer_ != nullptr ? engine::ui::seekNodeByName(npcLayer_, topPlaceName(rank)) : nullptr;
}

mySpine* WushenjieForm::getTopFigure(int rank) const {
    // Null for a rank outside 1 to kTopPlayers and for a place without a figure. RefreshNPCData()
    // replaces the figures, so fetch the pointer again after a refresh.
    return rank >= 1 && rank <= kTopPlayers ? topFigures_[static_cast<std::size_t>(rank - 1)] : nullptr;
}

void WushenjieForm::initRole() {
    // Placed before the holder check, so the walkers appear even when the hero's holder is
    // missing.
    addPlayersToLayer();
    if (heroHolder_ == nullptr) {
        pager_.enter(kEntranceDelay, nullptr);  // no hero to wait for
        return;
    }
    heroHolder_->setPosition(kHeroStartX, kHeroY * QEL_SCALE_Y);
    heroHolder_->setScale(kFigureScale);
    heroHolder_->setVisible(true);
    heroHolder_->setLocalZOrder(kHeroZ);
    hero_ = SpineCache::instance()->AddSpineAni(kHeroSkeletonJson, kHeroSkeletonAtlas);
    // If the skeleton cannot be loaded, the empty holder still makes its entrance, and paging
    // opens up as usual.
    if (hero_ != nullptr) {
        hero_->setName(kHeroName);
        hero_->setPosition(0.f, 0.f);
        hero_->setScaleX(-1.f);
        heroHolder_->addChild(hero_);
        // The walk loop starts right away and lasts through the entrance delay, until the pager
        // reports the arrival and heroStands() takes over.
        hero_->setAnimation(0, kWalk, true);
        SceneManager::instance()->setHeroAvatar(hero_);
    }
    pager_.enter(kEntranceDelay, [this] { heroStands(); });
}

void WushenjieForm::addPlayersToLayer() {
    if (walkerLayer_ == nullptr) {
        return;  // told by the set-up's lookup
    }
    const rapidjson::Value& pool = ConfigDataCenter::instance()->tblRolePool();
    // A pool that is not an array counts as zero rows.
    const int rows = pool.IsArray() ? static_cast<int>(pool.Size()) : 0;
    const int count = town::walkerCount(town::drawLobbyUnit());
    const float width = getWindowSize().width;
    for (const int row : town::chooseWalkerRows(count, rows, town::drawLobbyUnit)) {
        RoleCtrl* const walker = RoleCtrl::create(row);
        if (walker == nullptr) {
            // A row that yields no walker is left out without a replacement, so fewer than `count`
            // may appear.
            continue;
        }
        const town::WalkerPlace place = town::placeWalker(width, town::drawLobbyUnit);
        walker->setPosition(place.x, town::kLaneY[static_cast<std::size_t>(place.lane)] * QEL_SCALE_Y);
        walker->setVisible(true);
        walker->setScale(kFigureScale);
        // The lane picks the height from kLaneY and is also the z-order, so walkers in a higher
        // lane are drawn over those in a lower one.
        walkerLayer_->addChild(walker, place.lane);
        addRoleWidget(walker);
    }
}

void WushenjieForm::addRoleWidget(RoleCtrl* walker) {
    if (walker != nullptr) {
        walkers_.emplace_back(walker);
    }
}

void WushenjieForm::removeAllRoles() {
    // walkers_ holds a reference to each walker, so detaching one here cannot destroy it in the
    // middle of the loop; clear() then lets them go.
    for (const engine::RefPtr<RoleCtrl>& walker : walkers_) {
        walker->removeFromParent();
    }
    walkers_.clear();
}

void WushenjieForm::refreshHeroSkin() {
    if (hero_ == nullptr) {
        return;
    }
    SceneManager::instance()->setHeroAvatar(hero_);
    // Dressing is followed by a restart of the idle loop from the setup pose.
    loop(hero_, kIdle);
}

// --- paging ---------------------------------------------------------------------------------

void WushenjieForm::heroWalks(bool forward) {
    if (hero_ != nullptr) {
        // The skeleton faces forward when mirrored, which is why the entrance uses -1 as well.
        hero_->setScaleX(forward ? -1.f : 1.f);
        loop(hero_, kWalk);
    }
}

void WushenjieForm::heroStands() { loop(hero_, kIdle); }

// --- buttons --------------------------------------------------------------------------------

void WushenjieForm::onWudaoshilianBtnClick() { UIFactory::instance()->showWuLianForm(); }

void WushenjieForm::onHuichengBtnClick() {
    // A second tap must not ask for the scene change again while the first is being carried out.
    if (leaving_) {
        return;  // the town is on its way
    }
    SceneManager* const scenes = SceneManager::instance();
    scenes->onStatusChanged(SCENE_SELECT);
    // A switch that could not be made leaves the lobby running, and the button works again.
    leaving_ = scenes->getCurrentSceneId() != SCENE_WUSHENJIE;
}

void WushenjieForm::onPlayerBtnClick(int tag) {
    const Rank* const rank = currentRank();
    // Looked up at the moment of the tap, so the form shows the present holder of the rank; tag 0
    // asks for rank 1. A rank without an entry opens nothing.
    const obj_rank_playerinfo* const info = rank != nullptr ? rank->findPlayerInfoByIndex(tag + 1) : nullptr;
    if (info != nullptr) {
        UIFactory::instance()->showRoleInfoForm(info);
    }
}
