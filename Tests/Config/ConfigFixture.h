// The file layer as the game sets it up: the data folder of the repository as the resource root
// and the search paths "res", "Config" and "Sound"; the table cache empty before and after.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Config/ConfigDataCenter.h"
#include "Engine/FileUtils.h"
#include "Engine/support/ServiceTestSupport.h"

class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::useGameData();
        ConfigDataCenter::destroyInstance();
    }
    void TearDown() override {
        ConfigDataCenter::destroyInstance();
        engine::FileUtils::getInstance()->reset();
    }

    // Writes `bytes` to a fresh file under the test's temporary folder and returns its full path.
    std::string writeTemp(const std::string& name, const std::string& bytes) const {
        return temp_.write(name, bytes);
    }

private:
    testsupport::TempDir temp_;
};
