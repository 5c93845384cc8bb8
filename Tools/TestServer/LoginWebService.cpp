/*
 * Runs an HTTP server on its own thread and turns POSTed JSON into JSON answers. start() registers
 * one handler for all ids, binds the port and only then starts the thread; stop() ends the
 * listening and joins it. The handler looks for a scripted answer first and otherwise calls
 * answer(), which parses the body, notes it in the transcript and builds the reply with JsonOut.
 * Request handlers and the setters can run on different threads, so gift codes, redemptions,
 * scripted answers, the delay and the game port are used under mutex_.
 */
#include "TestServer/LoginWebService.h"

#include <httplib.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <map>

#include "Engine/JsonParse.h"

namespace testserver {
namespace {

using Kind = TranscriptEntry::Kind;

// The match is exact and case-sensitive. A new member that carries a credential must be added
// here, or its value goes into the transcript in plain text.
bool isSecretMember(const std::string& name) {
    return name == "token" || name == "markId" || name == "sign" || name == "login_sign";
}

// The request's members as texts; false when the body is no flat object of texts.
bool readMembers(const std::string& body, std::map<std::string, std::string>& members) {
    // Nested values, numbers and booleans make the whole body fail, and `members` may then be
    // partly filled. If a name occurs twice, the later value wins.
    engine::JsonDocument json;
    std::string error;
    if (!json.parse(body, error) || !json.root().IsObject()) return false;
    for (const auto& member : json.root().GetObject()) {
        if (!member.value.IsString()) return false;
        members[member.name.GetString()] = member.value.GetString();
    }
    return true;
}

// Members come out in name order because the map is sorted, each followed by a comma: a token and
// userId 10001 give "{token=<redacted>,userId=10001,}".
std::string redacted(const std::map<std::string, std::string>& members) {
    std::string out = "{";
    for (const auto& [name, value] : members) {
        out += name + "=" + (isSecretMember(name) ? std::string("<redacted>") : value) + ",";
    }
    return out + "}";
}

// Builds one flat JSON object by chained add() calls. text() closes the object, so it must be the
// last call and be made once.
class JsonOut {
public:
    JsonOut() : writer_(buffer_) { writer_.StartObject(); }
    JsonOut& add(const char* name, int value) {
        writer_.Key(name);
        writer_.Int(value);
        return *this;
    }
    JsonOut& add(const char* name, const std::string& value) {
        writer_.Key(name);
        writer_.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
        return *this;
    }
    std::string text() {
        writer_.EndObject();
        return buffer_.GetString();
    }

private:
    // Declared before writer_, which is constructed on top of this buffer.
    rapidjson::StringBuffer buffer_;
    rapidjson::Writer<rapidjson::StringBuffer> writer_;
};

}  // namespace

LoginWebService::LoginWebService(std::shared_ptr<TokenBook> tokens, LoginWebOptions options)
    : tokens_(std::move(tokens)), options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
    addGiftCode("QELGIFT", "2*500*0,3*20*0,1*1001*2");
}

// Joins the thread before the members go: its handler uses them through `this`, and destroying a
// joinable std::thread ends the process.
LoginWebService::~LoginWebService() { stop(); }

bool LoginWebService::start() {
    if (thread_.joinable()) return true;
    server_->Post(R"(/([A-Za-z0-9_]+))", [this](const httplib::Request& request, httplib::Response& response) {
        // Counted before the delay and the lookup, so requestCount() also includes requests still
        // waiting and those answered from a script.
        ++requests_;
        const std::string id = request.matches[1];
        std::chrono::milliseconds delay{0};
        std::optional<std::pair<std::string, int>> raw;
        {
            // The lock covers only the copying of the delay and the script. Sleeping under it
            // would block the setters and every other request for the whole delay.
            const std::lock_guard<std::mutex> lock(mutex_);
            delay = delay_;
            if (const auto found = rawAnswers_.find(id); found != rawAnswers_.end()) raw = found->second;
        }
        if (delay.count() > 0) std::this_thread::sleep_for(delay);
        // A scripted answer bypasses answer() entirely: the body is not parsed, no token is issued
        // and no gift code is used up.
        if (raw) {
            transcript_.add(Kind::Received, id, "(scripted answer)");
            response.status = raw->second;
            response.set_content(raw->first, "application/json");
            return;
        }
        response.set_content(answer(id, request.body), "application/json");
    });
    // port_ ends up as the port really bound, or not above zero on failure; the check below then
    // returns before a thread is started.
    port_ = options_.port == 0 ? server_->bind_to_any_port(options_.host) :
                                 (server_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Ready once the accept loop runs; a bound socket already queues connections meanwhile.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void LoginWebService::stop() {
    // Makes a second call, or a call without a successful start(), do nothing.
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

std::string LoginWebService::baseUrl() const { return "http://" + options_.host + ":" + std::to_string(port_) + "/"; }

// answer() reads the port under the same lock, so it may be set while the service runs, for
// example once the game server knows its ephemeral port.
void LoginWebService::setGamePort(int port) {
    const std::lock_guard<std::mutex> lock(mutex_);
    options_.gamePort = port;
}

void LoginWebService::addGiftCode(const std::string& code, const std::string& gifts) {
    const std::lock_guard<std::mutex> lock(mutex_);
    gifts_[code] = gifts;
}

void LoginWebService::setRawAnswer(const std::string& id, const std::string& body, int status) {
    const std::lock_guard<std::mutex> lock(mutex_);
    rawAnswers_[id] = {body, status};
}

void LoginWebService::setDelay(std::chrono::milliseconds delay) {
    const std::lock_guard<std::mutex> lock(mutex_);
    delay_ = delay;
}

// Gift codes, redemptions and the transcript are kept; only the scripted answers and the delay go.
void LoginWebService::resetMisbehaviour() {
    const std::lock_guard<std::mutex> lock(mutex_);
    rawAnswers_.clear();
    delay_ = std::chrono::milliseconds(0);
}

std::string LoginWebService::answer(const std::string& id, const std::string& body) {
    std::map<std::string, std::string> members;
    if (!readMembers(body, members)) {
        // Only the id is noted, since a body that did not parse cannot be redacted member by
        // member.
        transcript_.add(Kind::Event, "malformed", id);
        return JsonOut().add("ackMsgFlag", 1).text();
    }
    transcript_.add(Kind::Received, id, redacted(members));
    const std::lock_guard<std::mutex> lock(mutex_);
    if (id == "login") {
        const std::string token = tokens_->issue(options_.userId);
        return JsonOut()
            .add("ackMsgFlag", 0)
            .add("version", 0)
            .add("token", token)
            .add("userId", options_.userId)
            .add("serverIp", options_.gameHost)
            .add("serverProt", options_.gamePort)
            .add("serverId", options_.serverId)
            .add("channelname", options_.channelName)
            .add("userState", 0)
            .add("serverState", 0)
            .add("noticeGame", std::string("Welcome to the local server"))
            .add("noticeUpdate", std::string())
            .add("noticeActivity", std::string())
            .text();
    }
    if (id == "gifts") {
        const std::string code = members["code"];
        const auto gift = gifts_.find(code);
        // A refused code still has ackMsgFlag 0, because the request itself was understood; the
        // refusal is in `code`.
        if (gift == gifts_.end()) return JsonOut().add("ackMsgFlag", 0).add("code", 1).text();
        const std::string user = members["userId"];
        if (const auto used = redeemed_.find(code); used != redeemed_.end() && used->second == user) {
            return JsonOut().add("ackMsgFlag", 0).add("code", 2).text();
        }
        redeemed_[code] = user;
        return JsonOut().add("ackMsgFlag", 0).add("code", 0).add("gifts", gift->second).text();
    }
    return JsonOut().add("ackMsgFlag", 1).text();
}

}  // namespace testserver
