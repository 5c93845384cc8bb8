/*
 * Runs a battle without a display and reduces it to a comparable digest. A standalone battle
 * resets the process, seeds the harness, launches the application, prepares a player and opens the
 * battle scene; the harness then sets the clock, runs one director frame, lets the watch read the
 * live objects and lets the optional pilot tap. The watch keeps a snapshot, which decides when
 * play stops and supplies the report text, and a running hash that depends on the order of the
 * values fed to it.
 */
#include "BattleHarness.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "AppDelegate.h"
#include "Config/ConfigDataCenter.h"
#include "Config/TableColumns.h"
#include "Engine/Director.h"
#include "Engine/FileUtils.h"
#include "Engine/System.h"
#include "Engine/UILayout.h"
#include "Engine/UserDefault.h"
#include "FixedStepPacer.h"
#include "GUI/GuiServices.h"
#include "GUI/Notifications.h"
#include "GUI/Play/Bullet/BulletBase.h"
#include "GUI/Play/MapControl.h"
#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/PlayForm.h"
#include "GUI/Play/RoleControl.h"
#include "GUI/Play/Rules/LevelSettlement.h"
#include "GameSingletons.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"
#include "Net/Messages.h"
#include "SceneManager.h"

// --- BattleWatch ----------------------------------------------------------------------------------

BattleWatch::BattleWatch() : observers_(std::make_unique<NotificationObservers>()) {}

BattleWatch::~BattleWatch() = default;

// Clearing the remembered monsters matters as much as zeroing the counters: any left over from an
// earlier battle would be counted as kills at the next frame. The HUD observers stay registered
// and go on counting into the fresh snapshot.
void BattleWatch::reset() {
    snapshot_ = BattleSnapshot();
    digest_ = kDigestStart;
    monsters_.clear();
}

// The three observers are registered and dropped together, so checking the first one answers for
// all of them. Without that check each frame would add another set and one request would be
// counted several times.
void BattleWatch::observeHud() {
    // A game started over drops every observer: look again each frame.
    if (observers_->isObserving(NOTIFY_SKILLLOGIC)) {
        return;
    }
    observers_->observe(NOTIFY_SKILLLOGIC, [this](const int&) { ++snapshot_.skillsReleased; });
    observers_->observe(NOTIFY_AOYILOGIC, [this](const int&) { ++snapshot_.ultimates; });
    observers_->observe(NOTIFY_HUIFULOGIC, [this](const int&) { ++snapshot_.dishesEaten; });
}

void BattleWatch::stopObserving() { observers_->stopObserving(); }

// Takes the value byte by byte, lowest first, using shifts, so the result does not depend on the
// machine's byte order. Eight rounds run even for small values. Since each round builds on the
// last, moving or adding a fold call changes every later digest.
void BattleWatch::fold(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        digest_ ^= (value >> (8 * i)) & 0xffu;
        digest_ *= 1099511628211ull;  // FNV-1a prime
    }
}

// Hashes the exact bit pattern rather than a rounded number, so the smallest difference in a
// position shows up; 0.0 and -0.0 also give different digests.
void BattleWatch::fold(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    fold(static_cast<std::uint64_t>(bits));
}

// The frame number is folded before the battle is looked for, so the digest moves on even without
// a battle screen. In that case the other snapshot fields keep their last values, and only the
// battle flag tells that they are stale.
void BattleWatch::afterFrame() {
    observeHud();
    ++snapshot_.frame;
    fold(static_cast<std::uint64_t>(snapshot_.frame));
    const PlayForm* const form = PlayForm::getInstance();
    snapshot_.battle = form != nullptr;
    if (form == nullptr) {
        return;
    }
    snapshot_.levelEnded = form->hasLevelEnded();
    if (const MapControl* const map = form->getMapControl()) {
        // The counter runs one ahead of the waves reported: a counter of 3 gives 2 waves spawned.
        snapshot_.wavesSpawned = map->getWaveCounter() - 1;
        snapshot_.waveCount = map->getWaveCount();
        fold(map->getRoleLayer() != nullptr ? map->getRoleLayer()->getPositionX() : 0.0f);
    }
    if (const ObjectList* const list = ObjectMgr::instance()->getObjectList()) {
        const std::vector<MonsterBase*> alive = list->getMonsterList();
        // Kills are the monsters of the previous frame missing from this one: from {A, B, C} to
        // {A, C, D} adds one kill for B, and D is merely remembered. The old pointers are only
        // compared, never followed, because a monster that left the list may no longer exist.
        // Addresses stay out of the digest, as they can differ between runs.
        std::unordered_set<const void*> now(alive.begin(), alive.end());
        for (const void* monster : monsters_) {
            snapshot_.kills += now.count(monster) == 0 ? 1 : 0;
        }
        monsters_ = std::move(now);
        snapshot_.liveMonsters = static_cast<int>(alive.size());
        snapshot_.liveBullets = static_cast<int>(list->bulletCount());
        for (const MonsterBase* const monster : alive) {  // list order: the order of spawning
            fold(static_cast<std::uint64_t>(monster->getHp()));
            fold(static_cast<std::uint64_t>(monster->getMonsterState()));
            fold(monster->getPositionX());
            fold(monster->getPositionY());
        }
        for (const BulletBase* const bullet : list->getBulletList()) {
            fold(bullet->getPositionX());
        }
    }
    const RoleControl* const hero = form->getRoleControl();
    snapshot_.hero = hero != nullptr;
    // Until there is a hero the blood and state fields keep their earlier values, and nothing of
    // the hero enters the digest.
    if (hero != nullptr) {
        snapshot_.heroBlood = hero->getHP();
        snapshot_.heroMaxBlood = static_cast<int>(hero->getMaxHP());
        snapshot_.heroState = hero->getRoleState();
        snapshot_.heroDead = hero->isDead();
        fold(static_cast<std::uint64_t>(snapshot_.heroBlood));
        fold(static_cast<std::uint64_t>(snapshot_.heroState));
        fold(hero->getPositionX());
        fold(hero->getAttackTimer());
    }
    if (const Player* const player = EntityMgr::currentPlayer()) {
        fold(player->rage);
        fold(static_cast<std::uint64_t>(player->gold));
    }
    fold(static_cast<std::uint64_t>(snapshot_.wavesSpawned));
    fold(static_cast<std::uint64_t>(snapshot_.liveMonsters));
    fold(static_cast<std::uint64_t>(snapshot_.liveBullets));
    fold(static_cast<std::uint64_t>(snapshot_.levelEnded ? 1 : 0));
}

std::string BattleWatch::describe() const {
    const BattleSnapshot& s = snapshot_;
    if (!s.battle) {
        char line[96];
        std::snprintf(line, sizeof line, "frame %ld: no battle screen", s.frame);
        return line;
    }
    char line[256];
    std::snprintf(line, sizeof line, "frame %ld: wave %d of %d, %d monsters alive, %d killed, %d projectiles, ",
                  s.frame, s.wavesSpawned, s.waveCount, s.liveMonsters, s.kills, s.liveBullets);
    // The first half is copied out here because the same buffer is written again for the hero's
    // part.
    std::string text = line;
    if (!s.hero) {
        return text + "no hero yet";
    }
    std::snprintf(line, sizeof line, "hero in state %d%s with %d/%d blood", s.heroState, s.heroDead ? " (dead)" : "",
                  s.heroBlood, s.heroMaxBlood);
    return text + line;
}

std::string BattleWatch::describeHud() const {
    char line[96];
    std::snprintf(line, sizeof line, "%d skills, %d ultimates, %d dishes", snapshot_.skillsReleased,
                  snapshot_.ultimates, snapshot_.dishesEaten);
    return line;
}

// --- BattleHarness ----------------------------------------------------------------------------------

BattleHarness::BattleHarness(BattleHarnessOptions options) : options_(options) {}

// Has to run before anything draws a random number or reads the clock; the launch therefore calls
// it after the reset and before the application starts.
void BattleHarness::seed() const {
    engine::sys::srand48(options_.seed);
    engine::sys::seedRandom01(options_.seed);
    engine::sys::setFixedTime(options_.startTime);
}

// The count goes up first because the clock expects 1 for the first frame: frame 1 stands at the
// start time, and frame 61 at 1/60 s a step stands one second later. The count is never set back,
// so time runs on across several calls. The pilot acts after the watch, so the battle state a tap
// changes is folded at the next frame.
void BattleHarness::stepFrame() {
    ++frames_;
    followSimulatedTime(options_.startTime, options_.step, frames_);
    engine::Director::getInstance()->mainLoop(options_.step);
    watch_.afterFrame();
    if (options_.pilot) {
        pilot_.afterFrame();
    }
}

// The outcome starts as the frame cap, so a loop that runs out needs no further assignment. A cap
// of 0 steps no frame and reports the snapshot as it stood.
BattleOutcome BattleHarness::playToEnd() {
    BattleOutcome outcome;
    for (long frame = 0; frame < options_.frameCap; ++frame) {
        stepFrame();
        const BattleSnapshot& now = watch_.snapshot();
        // Tested before the hero's death, so a frame that brings both counts as a level ended.
        if (now.levelEnded) {
            outcome.kind = BattleOutcome::LevelEnded;
            break;
        }
        if (now.heroDead) {
            outcome.kind = BattleOutcome::HeroDied;
            break;
        }
    }
    outcome.last = watch_.snapshot();
    outcome.digest = watch_.digest();
    switch (outcome.kind) {
        case BattleOutcome::LevelEnded:
            outcome.text = "the level ended: " + watch_.describe();
            break;
        case BattleOutcome::HeroDied:
            outcome.text = "the hero died: " + watch_.describe();
            break;
        case BattleOutcome::FrameCap:
            outcome.text = "stalled at the frame cap: " + watch_.describe();
            break;
    }
    return outcome;
}

// --- StandaloneBattle ------------------------------------------------------------------------------

namespace {

// The process id keeps test processes running side by side out of each other's files. The closing
// slash is needed because file names are appended directly.
std::string writableFolder() {
    return (std::filesystem::temp_directory_path() / ("qel-battle-" + std::to_string(::getpid()))).string() + "/";
}

// One past the highest row id of a keyed table (0 for none).
int rowIdLimit(const rapidjson::Document& table) {
    int limit = 0;
    if (!table.IsObject()) {
        return limit;
    }
    for (auto it = table.MemberBegin(); it != table.MemberEnd(); ++it) {
        // Row ids are stored as member names, that is, as text: a highest key of "7" gives a limit
        // of 8, so a list of that size still has an index 7.
        const int id = static_cast<int>(std::strtod(it->name.GetString(), nullptr));
        limit = id + 1 > limit ? id + 1 : limit;
    }
    return limit;
}

}  // namespace

StandaloneBattle::StandaloneBattle(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

StandaloneBattle::~StandaloneBattle() { leave(); }

// The reset comes first so that the writable path and the settings file are set on the singletons
// the new game will use, not on those being thrown away.
void StandaloneBattle::resetWorld(const std::string& dataFolder) {
    game::resetProcess(dataFolder);
    const std::string writable = writableFolder();
    std::filesystem::create_directories(writable);
    engine::FileUtils::getInstance()->setWritablePath(writable);
    engine::UserDefault::getInstance()->setFilePath(writable + "userdefault.json");
}

bool StandaloneBattle::enter(BattleHarness& harness, const LevelChoice& level) {
    launch(harness, level);
    return enterBattle(harness);
}

// The order matters: the old game goes first, the settings flag is written once the settings file
// has its new path, and the player is prepared only after the application has launched.
void StandaloneBattle::launch(BattleHarness& harness, const LevelChoice& level) {
    leave();
    resetWorld(dataFolder_);
    harness.seed();
    engine::UserDefault::getInstance()->setBoolForKey("ShowedFirstStoryStatus", true);
    app_ = std::make_unique<AppDelegate>();
    app_->setSurfaceSize(engine::Size(640, 1136));
    app_->applicationDidFinishLaunching();
    // Nothing is shown: the frames are not recorded.
    engine::Director::getInstance()->setFrameRecording(false);
    // No server: the screens see the socket up, and requests wait in the offline queue.
    guiServices().isSocketConnected = [] { return true; };
    preparePlayer(*EntityMgr::instance()->createPlayer(), level);
}

bool StandaloneBattle::enterBattle(BattleHarness& harness) {
    SceneManager::instance()->onStatusChanged(SCENE_PLAY);
    // Resetting after the scene change makes the digest and counters begin with the battle's first
    // stepped frame.
    harness.watch().reset();
    return PlayForm::getInstance() != nullptr;
}

// Without an application there is nothing to end, so repeated calls, as from the launch and the
// destructor, do no harm. The application is destroyed before the singletons are reset. The folder
// is removed last because the reset creates it again, and a failed removal is ignored.
void StandaloneBattle::leave() {
    if (app_ == nullptr) {
        return;
    }
    app_.reset();
    resetWorld(dataFolder_);
    std::error_code ignored;
    std::filesystem::remove_all(writableFolder(), ignored);
}

void StandaloneBattle::preparePlayer(Player& player, const LevelChoice& level) {
    ack_login_info login;
    if (level.kit) {
        login.skill_slots = BattleKit::kSkillSlots;
        login.carried_dish = BattleKit::kCarriedDish;
        login.artifact_slots = BattleKit::kArtifactSlots;
    }
    player.fillLoginInfo(login);
    player.autoBattleAllowed = level.kit;
    Battle& battle = *player.getBattle();
    std::vector<int> chapters(6, -1);
    for (int c = 0; c <= level.chapter && c < static_cast<int>(chapters.size()); ++c) {
        // Chapter 3, level 5 gives {1, 1, 1, 4, -1, -1}: 1 for each earlier chapter, the level
        // minus one for the chosen chapter, and -1 for those after it. The loop also stops at the
        // list's end, so a larger chapter number writes nothing outside it.
        chapters[static_cast<std::size_t>(c)] = c < level.chapter ? 1 : level.level - 1;
    }
    battle.initGameChapterLevel(chapters);
    battle.saveCurrGameChapter(level.chapter);
    player.gameModel = 0;
    player.nextLevelId = level.level;
    if (level.tutorialDone) {
        ConfigDataCenter& tables = *ConfigDataCenter::instance();
        player.initGameGuideStatus(std::vector<int>(static_cast<std::size_t>(rowIdLimit(tables.tblGameGuide())), 1));
        player.initGameGuideItemStatus(
            std::vector<int>(static_cast<std::size_t>(rowIdLimit(tables.tblGameGuideItem())), 1));
    }
}

bool StandaloneBattle::rewriteLevel(int chapter, int level, const LevelRewrite& rewrite) {
    const rapidjson::Value* const found = play::findLevelRow(chapter, level);
    if (found == nullptr) {
        return false;
    }
    // The game reads its tables only; a test or benchmark rewrites the loaded copy in memory.
    rapidjson::Document& table = const_cast<rapidjson::Document&>(ConfigDataCenter::instance()->tblGameLevel());
    // The row found lies inside the loaded document, so changes made through it are seen by later
    // lookups.
    rapidjson::Value& row = const_cast<rapidjson::Value&>(*found);
    auto& allocator = table.GetAllocator();
    // Assigning or adding a RapidJSON value moves it into the row. Strings are copied with the
    // document's own allocator, so they last as long as the table and not just as long as the
    // rewrite. A missing column has to be added, since indexing an absent member is an error in
    // RapidJSON.
    const auto set = [&row, &allocator](const char* column, rapidjson::Value value) {
        if (row.HasMember(column)) {
            row[column] = value;
        } else {
            row.AddMember(rapidjson::Value(column, allocator), value, allocator);
        }
    };
    set(cols::TblGameLevelTable::MonsterID.name, rapidjson::Value(rewrite.monsterIds.c_str(), allocator));
    set(cols::TblGameLevelTable::MonsterSum.name, rapidjson::Value(rewrite.monsterSums.c_str(), allocator));
    set(cols::TblGameLevelTable::WaveSum.name, rapidjson::Value(rewrite.waveCount));
    set(cols::TblGameLevelTable::StoryID.name, rapidjson::Value(rewrite.storyIds.c_str(), allocator));
    return true;
}
