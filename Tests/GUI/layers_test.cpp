// The screen framework (the files directly in Classes/GUI) stands below the game: it includes
// nothing of the player model, the scene manager or the screens, and reaches the running scene
// through its small interface. A new include across that line fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(Layers, TheScreenFrameworkIncludesNoneOfTheGameAboveIt) {
    const std::vector<std::string> forbidden = {"\"Logic/", "\"SceneManager.h\"", "\"Scenes/", "\"GUI/Start/",
                                                "\"GUI/Play/", "\"GUI/Town/", "\"GUI/Character/", "\"GUI/Progress/"};
    const std::filesystem::path framework = std::filesystem::path(QEL_SOURCE_DIR) / "Classes" / "GUI";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(framework)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("#include", 0) != 0) {
                continue;
            }
            for (const std::string& prefix : forbidden) {
                EXPECT_EQ(line.find(prefix), std::string::npos) << entry.path().filename().string() << ": " << line;
            }
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
