// The login service: the web login's request, the answer's verdicts (version, frozen account,
// closed server), the stored server data and signature, the notices, the game-server login's
// fields and bytes, and the platform-login state it keeps for the SDK manager and the back key.
#include <gtest/gtest.h>

#include <cstring>

#include "Common/QelUtils.h"
#include "GUI/Form.h"
#include "GUI/GuiServices.h"
#include "LoginFixture.h"
#include "Net/ByteArray.h"

namespace {

using LoginService = LoginFixture;

// A complete answer that passes each verdict: version, user state and server state are all 0. The
// port's member is spelled "serverProt", and the service reads it under that spelling. Only the
// update notice has text, which makes it the one that is picked.
constexpr const char* kFullAnswer =
    R"({"ackMsgFlag":0,"version":0,"token":"tok-1","userId":"u-42","serverIp":"10.0.0.5","serverId":3,)"
    R"("serverProt":4010,"channelname":"qel","userState":0,"serverState":0,"noticeGame":"",)"
    R"("noticeUpdate":"new build","noticeActivity":""})";

// A screen registered under the title screen's id.
class TitleStandIn : public Form {
public:
    TitleStandIn() : Form(WINDOW_HOME) {}
};

TEST_F(LoginService, TheWebLoginPostsTheChannelVersionLoginTextAndDevice) {
    // The body is compared as text, so member order and types count: the names come out
    // alphabetically, and the channel and version are strings.
    const std::string body = qel::QelUtils::ToJsonString(Login::webLoginParameters("mark-1"));
    EXPECT_EQ(body, R"({"channel":"7","devId":"dev-9","id":"login","markId":"mark-1","version":"23"})");
}

TEST_F(LoginService, AFullAnswerKeepsTheServerDataAndSignsWithTokenUserAndWord) {
    answer(kFullAnswer);
    Login& l = login();
    EXPECT_TRUE(l.hasWebLoginAnswer());
    EXPECT_EQ(l.getUserId(), "u-42");
    EXPECT_EQ(l.getServerHost(), "10.0.0.5");
    EXPECT_EQ(l.getServerId(), 3);
    EXPECT_EQ(l.getServerPort(), 4010);
    EXPECT_EQ(l.getChannelName(), "qel");
    // MD5 of "tok-1" "u-42" "qelk".
    EXPECT_EQ(l.getSignature(), "df530d9a89b090e86f7b34aafab829d4");
    EXPECT_FALSE(isOpen(WINDOW_DIALOG));
    EXPECT_FALSE(isOpen(WINDOW_SYSTEM_DIALOG));
}

TEST_F(LoginService, TheSignatureOfTokenTAndUserUIsTheDigestOfTuAndTheWord) {
    answer(R"({"token":"t","userId":"u"})");
    EXPECT_EQ(login().getSignature(), "a314d61a2ec8f0efda08bdcbc73057a2");  // MD5 of "tuqelk"
    login().setSignatureWord("abcd");
    // The same answer is delivered again, so only the changed word can account for the different
    // digest.
    answer(R"({"token":"t","userId":"u"})");
    EXPECT_NE(login().getSignature(), "a314d61a2ec8f0efda08bdcbc73057a2");
}

// The version verdict comes first. The answer still counts as received and its version is kept,
// but the user, port, signature and notice index stay at their initial values.
TEST_F(LoginService, AVersionThatMustUpdateStopsBeforeAnythingIsKept) {
    answer(R"({"version":1,"token":"t","userId":"u-1","serverIp":"h","serverProt":1,"noticeGame":"g"})");
    EXPECT_TRUE(login().isAnswered());
    EXPECT_EQ(login().getVersion(), 1);
    EXPECT_EQ(login().getUserId(), "");
    EXPECT_EQ(login().getServerPort(), 0);
    EXPECT_EQ(login().getSignature(), "");
    EXPECT_EQ(login().getIsNotice(), -1);
}

// A frozen account uses the ordinary dialog, not the system dialog of a closed server. The notice
// text "g" is not kept.
TEST_F(LoginService, AFrozenAccountShowsItsMessageAndNoNotices) {
    answer(R"({"token":"t","userId":"u","userState":1,"noticeGame":"g"})");
    EXPECT_TRUE(login().isAccountFrozen());
    EXPECT_TRUE(isOpen(WINDOW_DIALOG));
    EXPECT_FALSE(isOpen(WINDOW_SYSTEM_DIALOG));
    EXPECT_EQ(login().getNoticeGame(), "");
}

TEST_F(LoginService, AClosedServerOpensTheExitWindow) {
    answer(R"({"token":"t","userId":"u","userState":0,"serverState":1,"noticeGame":"g"})");
    EXPECT_FALSE(login().isAccountFrozen());
    EXPECT_EQ(login().getServerState(), 1);
    EXPECT_TRUE(isOpen(WINDOW_SYSTEM_DIALOG));
    EXPECT_EQ(login().getNoticeGame(), "");
}

TEST_F(LoginService, AbsentOrMistypedMembersReadAsZeroOrEmpty) {
    // Nothing is converted between JSON types: the number 5 does not become "5", the string "4010"
    // does not become a port, and null reads as empty text.
    answer(R"({"userId":5,"serverProt":"4010","serverIp":null})");
    EXPECT_TRUE(login().isAnswered());
    EXPECT_EQ(login().getUserId(), "");
    EXPECT_EQ(login().getServerPort(), 0);
    EXPECT_EQ(login().getServerHost(), "");
    // A signature is made even though the token is absent and the user id reads as empty. An MD5
    // digest written in hex has 32 characters whatever its input.
    EXPECT_EQ(login().getSignature().size(), 32u);
}

TEST_F(LoginService, OverLongIdentifiersAndAPortOutOfRangeReadAsEmptyOrZero) {
    // 255 characters is the longest text that is kept. One more makes the whole value read as
    // empty; it is not cut down to 255.
    const std::string longest(255, 'h');
    const std::string tooLong(256, 'h');
    const std::string kept = R"({"token":"t","userId":")" + longest + R"(","serverIp":")" + longest +
                             R"(","channelname":")" + longest + R"(","serverProt":65535})";
    answer(kept.c_str());
    EXPECT_EQ(login().getUserId(), longest);
    EXPECT_EQ(login().getServerHost(), longest);
    EXPECT_EQ(login().getChannelName(), longest);
    EXPECT_EQ(login().getServerPort(), 65535);

    const std::string refused = R"({"token":"t","userId":")" + tooLong + R"(","serverIp":")" + tooLong +
                                R"(","channelname":")" + tooLong + R"(","serverProt":65536})";
    // This follows an accepted answer on the same service, so the empty values also show that the
    // earlier user, host, channel and port are overwritten and not left standing.
    answer(refused.c_str());
    EXPECT_TRUE(login().isAnswered());
    EXPECT_EQ(login().getUserId(), "");
    EXPECT_EQ(login().getServerHost(), "");
    EXPECT_EQ(login().getChannelName(), "");
    EXPECT_EQ(login().getServerPort(), 0);

    // Cut to 16 bits, -1 would become 65535, a port accepted above. The range check turns it into
    // 0 instead.
    answer(R"({"token":"t","userId":"u","serverProt":-1})");
    EXPECT_EQ(login().getServerPort(), 0);
}

TEST_F(LoginService, NoticesPickTheFirstNonEmptyAndJoinAllThree) {
    // The index is the position of the first non-empty notice in the order game, update, activity,
    // or -1 when there is none. The text joins all three with bars, so the empty ones still leave
    // their bars.
    struct Case {
        const char* json;
        int index;
        const char* text;
    };
    // The rows share one service and depend on their order: "upd" in the third row was stored by
    // the second. In the last row the empty strings do replace the older texts, which leaves "||a"
    // and index 2.
    const Case cases[] = {
        {R"({})", -1, "||"},
        {R"({"noticeUpdate":"upd"})", 1, "|upd|"},
        {R"({"noticeGame":"g","noticeActivity":"a"})", 0, "g|upd|a"},  // an absent member keeps the old text
        {R"({"noticeGame":"","noticeUpdate":"","noticeActivity":"a"})", 2, "||a"},
    };
    for (const Case& c : cases) {
        answer(c.json);
        EXPECT_EQ(login().getIsNotice(), c.index) << c.json;
        EXPECT_EQ(login().getNoticeText(), c.text) << c.json;
    }
}

TEST_F(LoginService, TheOpenTitleScreenIsToldThePlayerIdAndTheNotices) {
    std::vector<std::string> shown;
    // The id is reported before the notices, and the comparison below fixes that order.
    screenEvents.observe(LOGIN_USER_ID_ARRIVED, [&shown](const std::string& id) { shown.push_back("id " + id); });
    screenEvents.observe(LOGIN_NOTICES_ARRIVED, [&shown, this] {
        shown.push_back(std::to_string(login().getIsNotice()) + " " + login().getNoticeText());
    });
    answer(kFullAnswer);  // no title screen open
    EXPECT_TRUE(shown.empty());

    // Creating a form under this id is enough for the title screen to count as open, so the same
    // answer now raises both events.
    TitleStandIn* const title = new TitleStandIn();
    answer(kFullAnswer);
    EXPECT_EQ(shown, (std::vector<std::string>{"id u-42", "1 |new build|"}));
    // Released only after the comparison, because the form has to be open while the answer
    // arrives.
    title->release();
}

TEST_F(LoginService, TheGameServerLoginCarriesItsFieldsInCatalogueOrder) {
    answer(kFullAnswer);
    req_login_server message = login().makeGameServerLogin();
    EXPECT_EQ(message.user_id, "u-42");
    // The platform id is the channel that the web login sends as the text "7", here carried as a
    // number.
    EXPECT_EQ(message.platform_id, 7);
    EXPECT_EQ(message.channel_name, "qel");
    EXPECT_EQ(message.login_sign, "df530d9a89b090e86f7b34aafab829d4");
    EXPECT_EQ(message.version_code, "23");
    EXPECT_EQ(message.tostring().find("df530d9a"), std::string::npos);  // the debug text hides it

    ByteArray bytes;
    message.build(bytes);
    std::string expected;
    // Writes a 32-bit value with its lowest byte first, so 7 becomes 07 00 00 00. The expected
    // bytes are built by hand so that they do not depend on the code under test.
    const auto word = [&expected](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            expected += static_cast<char>((value >> (8 * i)) & 0xff);
        }
    };
    // A text is its length as a 32-bit word followed by its bytes, with no terminator: "qel" takes
    // 4 + 3 = 7 bytes.
    const auto text = [&](const std::string& value) {
        word(static_cast<std::uint32_t>(value.size()));
        expected += value;
    };
    word(0);  // reserved
    word(1);  // main
    word(0);  // sub
    text("u-42");
    word(7);
    text("qel");
    text("df530d9a89b090e86f7b34aafab829d4");
    text("23");
    // The length is passed explicitly because the message starts with zero bytes, at which a plain
    // C string would end. The whole message is 73 bytes: 12 for the three leading words and 61 for
    // the five fields.
    EXPECT_EQ(std::string(bytes.rd_ptr(), static_cast<std::size_t>(bytes.length())), expected);
}

TEST_F(LoginService, TheGameServerLoginBelongsToTheConnectionItIsSentOn) {
    answer(kFullAnswer);
    login().onGameServer();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "req_login_server");
    EXPECT_TRUE(sent[0].dropWhenOffline) << "a lost connection drops it; the next one logs in afresh";
}

TEST_F(LoginService, RegistersWithTheSdkManagerAndKeepsThePlatformLoginState) {
    Login& l = login();
    EXPECT_EQ(SDKMgr::instance()->getLoginService(), &l);
    SDKMgr::installGuiServices();
    SDKMgr::instance()->Login();
    // -1 stands while the platform login is still running, and the failed callback below turns it
    // into 0. The GUI services report the same value as the login service.
    EXPECT_EQ(l.getSDKLoginState(), -1);
    EXPECT_EQ(guiServices().platformLoginState(), -1);
    SDKMgr::instance()->LoginCallback("mark-1", SDK_STATE_FAIL);
    EXPECT_EQ(guiServices().platformLoginState(), 0);
    // Undoes installGuiServices while the login service still exists, since clearing the player
    // takes it away.
    guiServices().reset();

    // Clearing the player also has to unregister the service, otherwise the SDK manager would go
    // on holding a pointer to it.
    EntityMgr::instance()->clearPlayer();
    EXPECT_EQ(SDKMgr::instance()->getLoginService(), nullptr);
}

TEST_F(LoginService, AStartThatCannotConnectShowsTheNetworkMessage) {
    answer(R"({"token":"t","userId":"u","serverIp":"127.0.0.1","serverProt":1})");  // nothing listens on port 1
    EXPECT_FALSE(login().onConnectServer());
    EXPECT_FALSE(SocketProxy::instance()->isConnected());
    EXPECT_TRUE(isOpen(WINDOW_DIALOG));
    EXPECT_EQ(SocketProxy::instance()->offlineQueueSize(), 0u);  // no game-server login was sent
}

}  // namespace
