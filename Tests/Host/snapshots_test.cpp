// The host's snapshots wait for what opened to settle: a still screen is taken once the frame has
// looked the same for a quarter of a second, one that keeps moving at the longest wait, and one
// that closes first is noted as not taken; the files are numbered in the order they are written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "Engine/LayerColor.h"
#include "GUI/GuiFixture.h"
#include "HostTrace.h"
#include "Snapshots.h"

namespace {

class SnapshotsTest : public GuiTest {
protected:
    // Runs frames 1..last with the screen asked for before frame 1; the screen closes after
    // `closeAfter` frames (0: stays), and with `moving` a layer changes at every frame.
    std::string play(long last, long closeAfter, bool moving, std::set<long> frames) {
        const std::string traceFile = folder_ + "/trace.txt";
        {
            HostTrace trace(traceFile);
            Snapshots snapshots(folder_, std::move(frames), trace);
            engine::LayerColor* const layer = engine::LayerColor::create(engine::Color4B(10, 20, 30, 255), 40, 40);
            scene()->addChild(layer);
            Form* const form = UIFactory::instance()->show<PlainForm<WINDOW_BAG>>();
            EXPECT_NE(form, nullptr);
            snapshots.screenOpened(WINDOW_BAG, "bag screen");
            for (long frame = 1; frame <= last; ++frame) {
                if (moving) layer->setOpacity(static_cast<uint8_t>(frame % 200));
                if (closeAfter > 0 && frame == closeAfter + 1 && form != nullptr) form->removeFromParent();
                step(1);
                snapshots.frameEnded(frame, frame / 60.0);
            }
            EXPECT_FALSE(snapshots.isWaiting());
            if (form != nullptr && closeAfter == 0) form->removeFromParent();
            layer->removeFromParent();
            step(1);
        }
        std::ifstream in(traceFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    testsupport::TempDir dir_;

protected:
    const std::string folder_ = dir_.file("shots");
};

TEST_F(SnapshotsTest, AScreenIsTakenOnceItSettlesAtTheLongestWaitOrNotAtAll) {
    struct Case {
        const char* what;
        long closeAfter;
        bool moving;
        const char* line;  // the trace line of the screen's snapshot
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"still", 0, false, "001-screen-bag-screen.png written at frame 16\n", {"001-screen-bag-screen.png"}},
        {"moving", 0, true, "001-screen-bag-screen.png written at frame 151 (still moving)\n",
         {"001-screen-bag-screen.png"}},
        {"closed", 5, false, "snapshot screen-bag-screen not taken: it was gone before it settled\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const std::string trace = play(160, c.closeAfter, c.moving, {});
        EXPECT_NE(trace.find(c.line), std::string::npos) << trace;
        EXPECT_EQ(files(), c.files);
    }
}

TEST_F(SnapshotsTest, FilesAreNumberedInTheOrderTheyAreWritten) {
    std::filesystem::create_directories(folder_);
    play(30, 0, false, {3, 20});
    const std::vector<std::string> expected = {"001-frame-3.png", "002-screen-bag-screen.png", "003-frame-20.png"};
    EXPECT_EQ(files(), expected);
}

}  // namespace
