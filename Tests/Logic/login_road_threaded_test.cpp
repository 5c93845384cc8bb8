// The login road against the local servers: a successful platform login makes the web login, whose
// answer gives the game server and a token; the start connects and the game server accepts the
// signed login.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "Engine/HttpClient.h"
#include "Engine/support/FramePump.h"
#include "LoginFixture.h"
#include "TestServer/GameServer.h"
#include "TestServer/LoginWebService.h"

namespace {

using namespace std::chrono_literals;
using testserver::TranscriptEntry;
using testsupport::pumpUntil;

class LoginRoad : public LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        // The game-server login goes out through the net port, here the real socket proxy.
        logic::netPort().send = [](INetPacket& message, bool drop) {
            SocketProxy::instance()->sendPacket(&message, drop);
        };
        ASSERT_TRUE(game_.start());
        web_.setGamePort(game_.port());
        ASSERT_TRUE(web_.start());
        net::HttpProxy::instance()->setBaseUrls(web_.baseUrl(), web_.baseUrl());
    }
    void TearDown() override {
        SocketProxy::destroyInstance();
        engine::HttpClient::destroyInstance();
        web_.stop();
        game_.stop();
        LoginFixture::TearDown();
    }

    std::shared_ptr<testserver::TokenBook> tokens_ = std::make_shared<testserver::TokenBook>();
    testserver::GameServer game_{tokens_};
    testserver::LoginWebService web_{tokens_};
};

TEST_F(LoginRoad, APlatformLoginReachesTheGameServerWithAnAcceptedSignature) {
    Login& l = login();
    SDKMgr::instance()->Login();
    SDKMgr::instance()->LoginCallback("mark-1", SDK_STATE_SUCCESS);
    ASSERT_TRUE(pumpUntil([&l] { return l.isAnswered(); }));
    EXPECT_EQ(l.getVersion(), 0);
    EXPECT_EQ(l.getUserId(), "10001");
    EXPECT_EQ(l.getServerPort(), game_.port());
    EXPECT_EQ(l.getSDKLoginState(), 1);
    EXPECT_EQ(web_.requestCount(), 1);

    // A second platform login after the answer sends no second web login.
    SDKMgr::instance()->LoginCallback("mark-1", SDK_STATE_SUCCESS);
    for (int i = 0; i < 30; ++i) {
        engine::Director::getInstance()->mainLoop(1.f / 60);
    }
    EXPECT_EQ(web_.requestCount(), 1);

    ASSERT_TRUE(l.onConnectServer());
    ASSERT_TRUE(
        game_.transcript().waitFor(TranscriptEntry::Kind::Sent, "ack_login_server", 1, testsupport::kPumpLimit));
    for (const TranscriptEntry& entry : game_.transcript().entries()) {
        if (entry.kind == TranscriptEntry::Kind::Sent && entry.name == "ack_login_server") {
            EXPECT_EQ(entry.text.rfind("ack_login_server{0", 0), 0u) << entry.text;
        }
    }
}

}  // namespace
