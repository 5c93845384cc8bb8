/*
 * Turns asks for an image into numbered PNG files. The two ask methods only queue an entry; the
 * decisions fall in frameEnded, which must run after each frame, because it supplies the game time
 * the entries are measured by. It fingerprints the director's last frame, keeps one stillness
 * clock shared by the queued entries, and drops, writes or keeps each of them. Writing goes
 * through take, which draws a frame at most once however many files come from it.
 */
#include "Snapshots.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Engine/Director.h"
#include "Engine/Scene.h"
#include "Engine/DrawRecorder.h"
#include "Engine/FrameRenderer.h"
#include "GUI/UIManager.h"
#include "HostTrace.h"

namespace {

// How long the frame must look the same before a snapshot is taken, and how long a snapshot
// waits for that at most (game seconds).
constexpr double kSteadyFor = 0.25;
constexpr double kLongestWait = 2.5;

// A fingerprint of what a frame shows: kinds, places, colours, opacities, images and texts.
uint64_t lookOf(const engine::DrawRecorder& frame) {
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    // The fields are mixed one by one, not the command as raw bytes: strings and meshes are hashed
    // by their contents, since their addresses could differ between two frames that look the same.
    for (const engine::DrawCommand& c : frame) {
        mix(&c.kind, sizeof c.kind);
        mix(c.quad, sizeof c.quad);
        mix(&c.color, sizeof c.color);
        mix(&c.opacity, sizeof c.opacity);
        mix(&c.value, sizeof c.value);
        mix(c.texture.data(), c.texture.size());
        mix(c.text.data(), c.text.size());
        for (const engine::DrawMesh& mesh : c.meshes) {
            mix(mesh.positions.data(), mesh.positions.size() * sizeof(engine::Vec2));
            mix(&mesh.color, sizeof mesh.color);
        }
    }
    return hash;
}

// "title screen" -> "title-screen": lower-case letters, digits and dashes.
std::string fileWord(const std::string& name) {
    std::string word;
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) {
            word += static_cast<char>(std::tolower(u));
        } else if (!word.empty() && word.back() != '-') {
            // A run of other characters gives a single dash, and none at the start; the loop below
            // drops one left at the end. So " Shop (2)!" becomes "shop-2".
            word += '-';
        }
    }
    while (!word.empty() && word.back() == '-') word.pop_back();
    return word.empty() ? "unnamed" : word;
}

}  // namespace

// An empty folder stays empty, because that is what enabled() tests. Any other is made absolute
// now, so a later change of the working directory does not move the files.
Snapshots::Snapshots(std::string folder, std::set<long> frames, HostTrace& trace)
    : folder_(folder.empty() ? folder : std::filesystem::absolute(folder).string()),
      frames_(std::move(frames)),
      trace_(trace) {}

// Defined here, where FrameRenderer is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
Snapshots::~Snapshots() = default;

void Snapshots::screenOpened(int windowId, const std::string& name) {
    if (enabled()) pending_.push_back({"screen-" + fileWord(name), windowId, nullptr});
}

void Snapshots::sceneEntered(const std::string& name, const engine::Node* scene) {
    if (enabled() && scene != nullptr) pending_.push_back({"scene-" + fileWord(name), -1, scene});
}

bool Snapshots::isPresent(const Pending& pending) const {
    if (pending.windowId < 0) return static_cast<const engine::Node*>(engine::Director::getInstance()->getRunningScene()) == pending.scene;
    return UIManager::hasInstance() && UIManager::instance()->findForm(pending.windowId) != nullptr;
}

void Snapshots::frameEnded(long frame, double gameTime) {
    if (!enabled()) return;
    currentFrame_ = frame;
    if (pending_.empty()) {
        // Nothing waits to settle: the frame is not looked at, and the next wait starts afresh.
        lastLook_ = 0;
    } else {
        const uint64_t look = lookOf(engine::Director::getInstance()->getLastFrame());
        // A changed look restarts the stillness clock at this frame.
        if (look != lastLook_) {
            lastLook_ = look;
            steadySince_ = gameTime;
        }
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The ask methods know no game time, so the wait is counted from the first frame end that
        // finds the entry.
        if (it->askedAt < 0) it->askedAt = gameTime;
        const bool waitedLong = gameTime - it->askedAt >= kLongestWait;
        const bool present = isPresent(*it);
        it->seen = it->seen || present;
        // A scene starts running at the frame after it is entered; a screen is there at once.
        const bool gone = !present && (it->seen || it->windowId >= 0 || waitedLong);
        // Only stillness that began at or after the ask counts, not that of the view before it.
        // Asked and last changed at 2.0 s, an entry is due at 2.25 s; if the frame keeps changing,
        // at 4.5 s. The small tolerance absorbs rounding in the sums of frame times.
        const bool steady = steadySince_ >= it->askedAt && gameTime - steadySince_ >= kSteadyFor - 1e-6;
        if (gone) {
            trace_.line("snapshot %s not taken: it was gone before it settled", it->label.c_str());
        } else if (present && (steady || waitedLong)) {
            take(it->label, steady ? "" : " (still moving)");
        } else {
            ++it;
            continue;
        }
        // Reached by dropped and taken entries alike, so a failed write is not tried again.
        it = pending_.erase(it);
    }
    // Chosen frames do not wait for stillness, and may repeat an image just taken under another
    // label.
    if (frames_.count(frame) != 0) take("frame-" + std::to_string(frame), "");
}

void Snapshots::take(const std::string& label, const char* note) {
    engine::Director* const director = engine::Director::getInstance();
    if (!renderer_) renderer_ = std::make_unique<engine::FrameRenderer>(director->getWinSize());
    if (renderedFrame_ != currentFrame_) {
        renderer_->render(director->getLastFrame());
        renderedFrame_ = currentFrame_;
    }
    char number[16];
    // The number rises before the write, so a failed write leaves a gap in the numbering. Three
    // digits are the least, not the limit; the buffer holds the largest int.
    std::snprintf(number, sizeof number, "%03d-", ++written_);
    const std::string path = (std::filesystem::path(folder_) / (number + label + ".png")).string();
    if (renderer_->writePng(path)) {
        trace_.line("snapshot %s written at frame %ld%s", path.c_str(), currentFrame_, note);
    } else {
        trace_.line("snapshot %s could not be written", path.c_str());
    }
}
