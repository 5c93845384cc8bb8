#include "LocalServers.h"

#include "BattleHarness.h"
#include "Engine/Log.h"
#include "Net/SocketProxy.h"
#include "TestServer/NetworkSettle.h"

LocalServers::LocalServers() = default;

LocalServers::~LocalServers() {
    if (web_) web_->stop();
    game_.stop();
}

bool LocalServers::start() {
    if (!game_.start()) {
        QEL_LOGE("host: the local game server could not start");
        return false;
    }
    testserver::LoginWebOptions webOptions;
    webOptions.gamePort = game_.port();
    web_ = std::make_unique<testserver::LoginWebService>(tokens_, webOptions);
    if (!web_->start()) {
        QEL_LOGE("host: the local login web service could not start");
        return false;
    }
    QEL_LOGI("host: local game server on 127.0.0.1:%d, login web service at %s", game_.port(),
             web_->baseUrl().c_str());
    return true;
}

namespace {

// The progress fields of a saved state, each set in every state, so one state replaces another;
// a state with the kit also carries the skills, dish and formation auto-battle plays with.
struct SavedState {
    const char* name;
    int currentChapter;
    int restGuide;
    const char* chapterLevels;
    const char* chapterSavedLevels;
    const char* guidesDone;      // "guide_status": 1 for a guide done
    const char* guideItemsDone;  // "guide_item_status": 1 for an item done
    const char* commonChests;    // "common_boxes": the stored chests, joined by ";"
    bool kit;
    const char* heroProperty;  // "total_property"; empty: the hero's own from its level
};

constexpr SavedState kSavedStates[] = {
    {"town", 1, 0, "{12,0}", "", "", "", "", false, ""},
    // The tutorial's first rest stop, reached from level 1 with its chest; the first guide (the
    // battle's skill cards) and the guide item that masks the first stop are behind the player.
    {"rest", 0, 1, "", "", "{0,1}", "{0,1,1,1}", "{2,50,0}|{1,5,1}", false, ""},
    {"battle", 0, 0, "", "{3}", "", "", "", false, ""},
    {"lobby", 1, 0, "{12,1}", "", "", "", "", false, ""},  // the town's progress and level 1-1, which opens the martial trial
    // Chapter 1 cleared before and a new run of it left at its first level: the town offers to
    // continue it, and auto-battle may play it.
    {"chapter1", 1, 0, "{3,8}", "{-1,1}", "", "", "", true, ""},
    // The same run left at level 6, the last of the chapter's second part: the level ends on the
    // result screen and then at the part's rest stop.
    {"roundtrip", 1, 0, "{3,8}", "{-1,6}", "", "", "", true, ""},
    // The run of chapter 1 left at its first level with a hero too weak to win it (60 blood, 5
    // attack, the rest as a new hero's): each fall opens the revive screen.
    {"defeat", 1, 0, "{3,8}", "{-1,1}", "", "", "", false, "{60,5,0,3,5,150,0,0,0,0,2,2,2,2,0,0.8,100}"},
};

}  // namespace

std::vector<std::string> savedStateNames() {
    std::vector<std::string> names;
    for (const SavedState& saved : kSavedStates) names.emplace_back(saved.name);
    return names;
}

bool isSavedState(const std::string& name) {
    for (const SavedState& saved : kSavedStates) {
        if (name == saved.name) return true;
    }
    return false;
}

void applySavedState(testserver::GameServer& game, const std::string& state) {
    for (const SavedState& saved : kSavedStates) {
        if (state != saved.name) continue;
        game.editState([&saved](testserver::PlayerState& player) {
            testserver::WireBody& info = player.loginInfo();
            info.setInt("current_chapter", saved.currentChapter);
            info.setInt("rest_guide", saved.restGuide);
            info.setText("chapter_levels", saved.chapterLevels);
            info.setText("chapter_saved_levels", saved.chapterSavedLevels);
            info.setText("guide_status", saved.guidesDone);
            info.setText("guide_item_status", saved.guideItemsDone);
            info.setText("common_boxes", saved.commonChests);
            info.setText("skill_slots", saved.kit ? BattleKit::kSkillSlots : "");
            info.setInt("carried_dish", saved.kit ? BattleKit::kCarriedDish : 0);
            info.setText("artifact_slots", saved.kit ? BattleKit::kArtifactSlots : "");
            info.setText("total_property", saved.heroProperty);
        });
        return;
    }
    QEL_LOGE("host: no saved state \"%s\"; the game server keeps its own", state.c_str());
}

bool LocalServers::isGameNetworkSettled() const {
    return !SocketProxy::hasInstance() || testserver::isNetworkSettled(*SocketProxy::instance(), game_);
}
