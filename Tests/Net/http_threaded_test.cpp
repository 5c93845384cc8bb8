// Web requests through the engine's HTTP client against the local login web service: the posted
// URL and body, the answer table (flag 0, absent, 1, 2, invalid JSON, a non-object root, a wrong
// flag type, a transport failure) with its boxes, the retry and the quit, and a login whose token
// signs the game-server login.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Config/ConfigDataCenter.h"
#include "Engine/Director.h"
#include "Engine/FileUtils.h"
#include "Engine/HttpClient.h"
#include "Engine/Scheduler.h"
#include "Engine/support/FramePump.h"
#include "Net/HttpProxy.h"
#include "Net/NetUiHooks.h"
#include "TestServer/LoginWebService.h"

namespace {

using namespace std::chrono_literals;
using testserver::TranscriptEntry;

// Records what the proxy asks of the UI, so that tests can check it and answer boxes themselves.
// `waiting` is a balance of show and hide calls: 1 while one request is out, 0 once it is
// answered, and pumpUntilAnswered() waits on it.
class RecordingHooks : public net::NetUiHooks {
public:
    void showWaiting() override { ++waiting; }
    void hideWaiting() override { --waiting; }
    // A box is kept as its text id and kind, such as "Dialog25/1". Its callback is not run here; a
    // test calls `lastCallback` to press a button, and each new box replaces the one before.
    void showMessageBox(const std::string& textId, int kind, BoxCallback callback) override {
        boxes.push_back(textId + "/" + std::to_string(kind));
        lastCallback = std::move(callback);
    }
    void showNetTips() override {}
    void endApplication() override { ++ended; }
    int waiting = 0;
    int ended = 0;
    std::vector<std::string> boxes;
    BoxCallback lastCallback;
};

// Reference counted through engine::Ref, so it is created with new and given up with release(),
// and tests can read its count to see who still holds it.
class Receiver : public engine::Ref {
public:
    void onAnswer(bool ok, rapidjson::Value& answer, void* userData) {
        ++calls;
        lastOk = ok;
        lastUser = net::jsonText(answer, "userId");
        // The user data is a plain number carried in the pointer, not an address: the 7 that
        // post() passes comes back here as 7.
        lastData = static_cast<int>(reinterpret_cast<intptr_t>(userData));
    }
    int calls = 0;
    bool lastOk = false;
    std::string lastUser;
    int lastData = 0;
};

class HttpFixture : public ::testing::Test {
protected:
    void SetUp() override {
        hooks_ = std::make_shared<RecordingHooks>();
        net::setNetUiHooks(hooks_);
        ASSERT_TRUE(web_.start());
        net::HttpProxy::instance()->setBaseUrls(web_.baseUrl(), web_.baseUrl() + "pay/");
        receiver_ = new Receiver();
    }
    // The client and the proxy go first, while the receiver, the service and the hooks they were
    // given still exist; the hooks are removed last.
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        net::HttpProxy::destroyInstance();
        receiver_->release();
        web_.stop();
        net::setNetUiHooks(nullptr);
    }

    // The cast turns a member pointer of Receiver into the general callback type, so it must
    // travel with a target that really is a Receiver. 7 is the user data that onAnswer() stores in
    // `lastData`.
    void post(const std::map<std::string, std::string>& params) {
        net::HttpProxy::instance()->sendRequest(net::kRequestLogin, receiver_,
                                                static_cast<net::HttpCallback>(&Receiver::onAnswer), params, 7);
    }

    // Runs engine frames until the request has been answered (the waiting form is hidden).
    bool pumpUntilAnswered() {
        // The balance is already 1 when post() returns, so the wait does not end early. Without a
        // request sent first it would be true at once and prove nothing.
        return testsupport::pumpUntil([this] { return hooks_->waiting <= 0; }, testsupport::schedulerFrame);
    }

    testserver::LoginWebService web_{std::make_shared<testserver::TokenBook>()};
    std::shared_ptr<RecordingHooks> hooks_;
    Receiver* receiver_ = nullptr;
};

// SetUp() gave the proxy the local service's URLs, so the proxy and the configuration are both
// dropped to make the next instance read the table. Type 1 maps to the pay URL, and type 5, which
// has none, gives an empty string. The configuration and file paths are process-wide, so they are
// reset at the end.
TEST_F(HttpFixture, BaseUrlComesFromTheServerTable) {
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    files->setResourceRoot(QEL_SOURCE_DIR "/Data");
    files->setSearchPaths({"res", "Config", "Sound"});
    ConfigDataCenter::destroyInstance();
    net::HttpProxy::destroyInstance();
    EXPECT_EQ(net::HttpProxy::instance()->loginBaseUrl(), "http://127.0.0.1:18080/");
    EXPECT_EQ(net::HttpProxy::instance()->urlOf(1, "x"), "http://127.0.0.1:18080/pay/x");
    EXPECT_EQ(net::HttpProxy::instance()->urlOf(5, "x"), "");
    ConfigDataCenter::destroyInstance();
    files->reset();
}

// The parameters are given as id, channel, markId but sit in a std::map, so they are expected in
// key order: channel, id, markId. The transcript must show the mark only as redacted.
TEST_F(HttpFixture, LoginIsPostedAsSortedJsonAndReachesTheCallback) {
    post({{"id", "login"}, {"channel", "7"}, {"markId", "secret-mark"}});
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(receiver_->calls, 1);
    EXPECT_TRUE(receiver_->lastOk);
    EXPECT_EQ(receiver_->lastUser, "10001");
    EXPECT_EQ(receiver_->lastData, 7);
    const auto entries = web_.transcript().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "login");
    EXPECT_EQ(entries[0].text, "{channel=7,id=login,markId=<redacted>,}");
    EXPECT_TRUE(hooks_->boxes.empty());
}

// A request counts as pending until its answer is handed to the main thread, which then calls
// back at the next frame.
TEST_F(HttpFixture, ARequestIsPendingUntilItsAnswerIsHandedToTheMainThread) {
    engine::HttpClient* const client = engine::HttpClient::getInstance();
    EXPECT_EQ(client->pendingCount(), 0u);
    post({{"id", "login"}, {"channel", "7"}});
    EXPECT_EQ(client->pendingCount(), 1u);
    // The step between checks is empty, so no engine frame runs here. The count must reach 0
    // without one, and the callback must still not have run; the single frame below then delivers
    // it.
    ASSERT_TRUE(testsupport::pumpUntil([client] { return client->pendingCount() == 0; }, [] {}));
    EXPECT_EQ(receiver_->calls, 0);
    testsupport::schedulerFrame();
    EXPECT_EQ(receiver_->calls, 1);
}

// One raw answer of the service with its HTTP status, and what must follow from it: how often the
// callback runs and which boxes appear, in the "textId/kind" form of RecordingHooks.
struct AnswerCase {
    const char* name;
    std::string body;
    int status;
    int callbackCalls;
    std::vector<std::string> boxes;
};

// An answer leads either to the callback or to one box, never both. A missing flag counts as 0,
// while a flag of "0" in quotes is refused. In the last case the body alone would succeed, so it
// shows that status 500 outweighs the body.
TEST_F(HttpFixture, AnswerTable) {
    const AnswerCase cases[] = {
        {"flag 0", R"({"ackMsgFlag":0,"userId":"u1"})", 200, 1, {}},
        {"flag absent", R"({"userId":"u2","extra":[1,2]})", 200, 1, {}},
        {"flag 1", R"({"ackMsgFlag":1})", 200, 0, {"Dialog25/1"}},
        {"flag 2", R"({"ackMsgFlag":2})", 200, 0, {"Dialog51/0"}},
        {"invalid JSON", R"({"ackMsgFlag":0)", 200, 0, {"Dialog25/0"}},
        {"nested 200,000 deep", std::string(200000, '['), 200, 0, {"Dialog25/0"}},
        {"non-object root", R"([{"ackMsgFlag":0}])", 200, 0, {"Dialog25/0"}},
        {"flag of another type", R"({"ackMsgFlag":"0"})", 200, 0, {"Dialog25/0"}},
        {"server error", R"({"ackMsgFlag":0})", 500, 0, {"Dialog22/1"}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The receiver and the hooks serve all the cases, so their records are cleared to keep one
        // case's results out of the next.
        receiver_->calls = 0;
        hooks_->boxes.clear();
        web_.setRawAnswer("login", c.body, c.status);
        post({{"id", "login"}});
        EXPECT_EQ(hooks_->waiting, 1);
        ASSERT_TRUE(pumpUntilAnswered());
        EXPECT_EQ(receiver_->calls, c.callbackCalls);
        EXPECT_EQ(hooks_->boxes, c.boxes);
    }
    EXPECT_EQ(hooks_->ended, 0);
}

TEST_F(HttpFixture, TheWebServiceAnswersADeeplyNestedRequestAsMalformed) {
    std::string base = web_.baseUrl();
    // The base URL ends in a slash, but httplib's client takes only scheme, host and port; the
    // path is given to Post() instead.
    if (!base.empty() && base.back() == '/') base.pop_back();
    httplib::Client client(base);
    const auto result = client.Post("/login", std::string(200000, '['), "application/json");
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->body, R"({"ackMsgFlag":1})");
    const auto entries = web_.transcript().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "malformed");
}

// The URL is copied before the service stops, so the requests go to an address where nothing
// answers any more.
TEST_F(HttpFixture, TransportFailureOffersRetryThenQuit) {
    const std::string base = web_.baseUrl();
    web_.stop();
    net::HttpProxy::instance()->setBaseUrls(base, base);
    post({{"id", "login"}});
    ASSERT_TRUE(pumpUntilAnswered());
    ASSERT_EQ(hooks_->boxes, std::vector<std::string>{"Dialog22/1"});
    // Yes twice: the same request goes out three times in all, each with the waiting form.
    for (int retry = 0; retry < 2; ++retry) {
        // Each failure stores a fresh callback, so this always answers the newest box. One first
        // attempt and two retries give the three boxes counted below.
        hooks_->lastCallback(net::kNetBoxYes);
        EXPECT_EQ(hooks_->waiting, 1);
        ASSERT_TRUE(pumpUntilAnswered());
    }
    EXPECT_EQ(hooks_->boxes.size(), 3u);
    EXPECT_EQ(hooks_->ended, 0);
    hooks_->lastCallback(net::kNetBoxNo);
    EXPECT_EQ(hooks_->ended, 1);
    EXPECT_EQ(receiver_->calls, 0);
}

// The 503 is treated as a failure although its body is valid JSON. The service counts two
// requests, the failed one and the retry, but the receiver hears only of the second.
TEST_F(HttpFixture, RetryAfterTheServiceIsBackReachesTheCallback) {
    web_.setRawAnswer("login", "{}", 503);
    post({{"id", "login"}});
    ASSERT_TRUE(pumpUntilAnswered());
    web_.resetMisbehaviour();
    hooks_->lastCallback(net::kNetBoxYes);
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(receiver_->calls, 1);
    EXPECT_EQ(web_.requestCount(), 2);
}

TEST_F(HttpFixture, TargetStaysAliveUntilItsAnswer) {
    // The delay keeps the request in flight while the reference count is read; a quick answer
    // could otherwise drop it back to 1 first.
    web_.setDelay(30ms);
    post({{"id", "login"}});
    const unsigned before = receiver_->getReferenceCount();
    EXPECT_GT(before, 1u);
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(receiver_->calls, 1);
    // An answered request cannot be retried, so nothing but the test holds the target now: a
    // screen that sent a request can go when it closes.
    EXPECT_EQ(receiver_->getReferenceCount(), 1u);
}

// After the failure the count is 2: the test's own reference and one kept so that Yes can still
// reach the target. The successful retry gives that one up.
TEST_F(HttpFixture, AFailedRequestKeepsItsTargetForTheRetry) {
    web_.setRawAnswer("login", "{}", 503);
    post({{"id", "login"}});
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(receiver_->getReferenceCount(), 2u);
    web_.resetMisbehaviour();
    hooks_->lastCallback(net::kNetBoxYes);
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(receiver_->calls, 1);
    EXPECT_EQ(receiver_->getReferenceCount(), 1u);
}

TEST_F(HttpFixture, GiftCodesAreRedeemedOncePerUser) {
    struct Gift {
        const char* code;
        int expected;
    };
    // -1 is also the fallback for an answer without a code, so a missing code cannot pass for 0.
    // Neighbouring cases expect different codes (0, 2, 1), so a value left from the previous pass
    // fails too.
    int lastCode = -1;
    std::string lastGifts;
    // The callback has to be a member function, and a local class cannot use the test's local
    // variables, so the lambda that captures them is held in a member.
    class GiftReceiver : public engine::Ref {
    public:
        std::function<void(rapidjson::Value&)> onAnswerFn;
        void onAnswer(bool, rapidjson::Value& answer, void*) { onAnswerFn(answer); }
    };
    auto* gifts = new GiftReceiver();
    // This captures locals by reference, so no answer may arrive after the test returns; each pass
    // below waits for its own.
    gifts->onAnswerFn = [&](rapidjson::Value& answer) {
        lastCode = net::jsonInt(answer, "code", -1);
        lastGifts = net::jsonText(answer, "gifts");
    };
    for (const Gift& gift : {Gift{"QELGIFT", 0}, Gift{"QELGIFT", 2}, Gift{"NOPE", 1}}) {
        net::HttpProxy::instance()->sendRequest(
            net::kRequestLogin, gifts, static_cast<net::HttpCallback>(&GiftReceiver::onAnswer),
            {{"id", "gifts"}, {"userId", "10001"}, {"code", gift.code}}, 0);
        ASSERT_TRUE(pumpUntilAnswered());
        EXPECT_EQ(lastCode, gift.expected) << gift.code;
    }
    net::HttpProxy::destroyInstance();
    gifts->release();
}

}  // namespace
