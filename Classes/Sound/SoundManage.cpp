/*
 * Turns sound names into audio engine calls by way of the sound table, keeping apart what was
 * asked for and what is playing. A request made while its switch is off is still recorded: music
 * as a file name, an effect as id 0. Switching back on works from these records, and the stop
 * calls remove the effect ones. Each use of a name looks its row up again, so the records hold no
 * table data beyond the music's file name.
 */
#include "Sound/SoundManage.h"

#include <algorithm>

#include "Common/QelActions.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Audio.h"
#include "Engine/FileUtils.h"
#include "Engine/Log.h"
#include "Engine/UserDefault.h"

namespace {
const char* const kMusicKey = "Music";
const char* const kEffectKey = "Effect";

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
}  // namespace

SoundManage::SoundManage() {
    engine::UserDefault* const store = engine::UserDefault::getInstance();
    // Both switches count as on until the player has stored a choice.
    musicOn_ = store->getBoolForKey(kMusicKey, true);
    effectOn_ = store->getBoolForKey(kEffectKey, true);

    const rapidjson::Document& table = ConfigDataCenter::instance()->sound();
    if (table.IsObject()) {
        for (const auto& member : table.GetObject()) {
            Row row;
            // Only music is loaded ahead; a malformed row is logged by findRow and skipped.
            if (findRow(member.name.GetString(), row) && row.music) audio()->preloadBackgroundMusic(musicPath(row.fileName));
        }
    }
    // The interface presets of the qel library play their sounds through here.
    qel::QelActions::setSoundHook([](const std::string& name) { SoundManage::instance()->playSound(name); });
}

// The hook calls instance(), so it is removed here to keep a later preset from reaching for a
// manager that is gone.
SoundManage::~SoundManage() { qel::QelActions::setSoundHook(nullptr); }

// An unknown name returns false silently, a malformed row with a log line. The row is written only
// on success and then in full, so a caller may reuse one Row for several lookups.
bool SoundManage::findRow(const std::string& name, Row& row) const {
    const rapidjson::Value* value = ConfigDataCenter::findNamedRow(ConfigDataCenter::instance()->sound(), name.c_str());
    if (value == nullptr) return false;
    // A row that is no object has no columns: each is then null.
    const rapidjson::Value* const fileName = config::column(value, cols::TabSound::fileName);
    const rapidjson::Value* const type = config::column(value, cols::TabSound::type);
    const rapidjson::Value* const loop = config::column(value, cols::TabSound::isLoop);
    if (fileName == nullptr || !fileName->IsString() || type == nullptr || !type->IsNumber() || loop == nullptr ||
        !loop->IsNumber()) {
        QEL_LOGE("SoundManage: sound %s has a malformed row", name.c_str());
        return false;
    }
    row.fileName = fileName->GetString();
    // Type 0 is music and any other number an effect: type 0 with isLoop 1 gives looping music,
    // type 1 with isLoop 0 a one-shot effect.
    row.music = config::toInt(type, -1) == 0;
    row.loop = config::toInt(loop, 0) != 0;
    return true;
}

std::string SoundManage::effectPath(const std::string& fileName) { return "Sound/" + fileName + ".ogg"; }

// Music is found through the "Sound" search path; without it, under the "Sound/" folder.
// A file found nowhere is still named by its "Sound/" path (the audio engine reports it missing).
std::string SoundManage::musicPath(const std::string& fileName) {
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    const std::string viaSearchPath = files->fullPathForFilename(fileName + ".ogg");
    if (!viaSearchPath.empty()) return viaSearchPath;
    const std::string inFolder = files->fullPathForFilename(effectPath(fileName));
    return inFolder.empty() ? effectPath(fileName) : inFolder;
}

unsigned SoundManage::startEffect(const Row& row) const {
    return audio()->playEffect(effectPath(row.fileName), row.loop, 1.f, 0.f, 1.f);
}

unsigned SoundManage::playSound(const std::string& name, const std::function<void()>& /*completion*/) {
    Row row;
    if (!findRow(name, row)) return 0;
    if (row.music) {
        // The old track stops even when music is off or the same track is asked for again, so a
        // repeated request starts it from the beginning.
        if (!currentMusic_.empty()) audio()->stopBackgroundMusic(true);
        // Recorded before the switch is checked, so that setMusicOn can start a track asked for in
        // silence. It is the file name, not the table name, and goes straight to musicPath.
        currentMusic_ = row.fileName;
        if (musicOn_) audio()->playBackgroundMusic(musicPath(currentMusic_), row.loop);
        return 0;
    }
    const unsigned id = effectOn_ ? startEffect(row) : 0;
    if (row.loop) {
        std::vector<unsigned>& ids = loopedEffects_[name];
        // One pending start is enough for a loop asked for while effects are off.
        const bool pending = std::find(ids.begin(), ids.end(), 0u) != ids.end();
        // With effects off, a list {5} becomes {5, 0} on the first request and stays so on the
        // second. A real id is added each time, since stopSound needs it.
        if (id != 0 || !pending) ids.push_back(id);
    } else {
        oneShotEffects_.emplace(name, id);  // keeps the first id
    }
    return id;
}

// A name is looked for among the loops first, then among the one-shots; a name in neither does
// nothing.
void SoundManage::stopSound(const std::string& name) {
    const auto looped = loopedEffects_.find(name);
    if (looped != loopedEffects_.end()) {
        for (const unsigned id : looped->second) {
            // Id 0 stands for a start that has not happened, so there is nothing to stop; erasing
            // the entry is what cancels it.
            if (id != 0) audio()->stopEffect(id);
        }
        loopedEffects_.erase(looped);
        return;
    }
    const auto oneShot = oneShotEffects_.find(name);
    if (oneShot != oneShotEffects_.end()) {
        if (oneShot->second != 0) audio()->stopEffect(oneShot->second);
        oneShotEffects_.erase(oneShot);
    }
}

void SoundManage::stopAllSound() {
    for (const auto& [name, ids] : loopedEffects_) {
        for (const unsigned id : ids) {
            if (id != 0) audio()->stopEffect(id);
        }
    }
    for (const auto& [name, id] : oneShotEffects_) {
        if (id != 0) audio()->stopEffect(id);
    }
    // Clearing also forgets the pending starts, so switching effects on later does not bring them
    // back.
    loopedEffects_.clear();
    oneShotEffects_.clear();
}

// True as well for a loop still waiting with id 0, so it does not prove that anything is heard.
bool SoundManage::findPlaySound(const std::string& name) const { return loopedEffects_.count(name) != 0; }

void SoundManage::setMusicOn(bool on) {
    musicOn_ = on;
    if (on) {
        // Restarts the current track from the beginning (nothing to play before one was asked for).
        if (!currentMusic_.empty()) {
            audio()->stopBackgroundMusic(true);
            audio()->playBackgroundMusic(musicPath(currentMusic_), true);
        }
    } else {
        audio()->pauseBackgroundMusic();
    }
    engine::UserDefault::getInstance()->setBoolForKey(kMusicKey, on);
    engine::UserDefault::getInstance()->flush();
}

void SoundManage::setEffectOn(bool on) {
    effectOn_ = on;
    if (on) {
        // Effects paused by switching off go on under their old ids; the loops below then start
        // only the entries with id 0 and store the new id in place. From {5, 0}, effect 5 resumes
        // and the 0 is replaced.
        audio()->resumeAllEffects();
        Row row;
        for (auto& [name, ids] : loopedEffects_) {
            for (unsigned& id : ids) {
                if (id == 0 && findRow(name, row)) id = startEffect(row);
            }
        }
        for (auto& [name, id] : oneShotEffects_) {
            if (id == 0 && findRow(name, row)) id = startEffect(row);
        }
    } else {
        // Paused rather than stopped, so the recorded ids stay usable for the resume above.
        audio()->pauseAllEffects();
    }
    engine::UserDefault::getInstance()->setBoolForKey(kEffectKey, on);
    engine::UserDefault::getInstance()->flush();
}

// Leaves both switches and the records untouched, so resumeSound can tell what the player wants to
// hear.
void SoundManage::pauseSound() {
    audio()->pauseAllEffects();
    audio()->pauseBackgroundMusic();
}

void SoundManage::resumeSound() {
    // Each kind resumes only under its own switch; otherwise returning to the game would bring
    // back sound the player had turned off.
    if (effectOn_) audio()->resumeAllEffects();
    if (musicOn_) audio()->resumeBackgroundMusic();
}
