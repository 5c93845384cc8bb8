// JSON requests to the login web service. `net::HttpProxy` posts a flat JSON object of text
// parameters (members in key order) to a base URL from the server table plus the request's "id",
// shows the waiting form while it runs, and hands the parsed answer to a member callback of the
// caller when its "ackMsgFlag" is 0 (or absent). A transfer failure offers a retry of the last
// request or the end of the application ("Dialog22"); an answer that is not a JSON object, or
// whose "ackMsgFlag" is not an integer, shows "Dialog25"; flag 2 shows "Dialog51"; any other
// flag shows "Dialog25" with two buttons. Each request keeps its target alive and its own
// callback until its answer has been handled. Bodies, tokens and signatures are never logged.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include <rapidjson/document.h>

#include "Common/Singleton.h"
#include "Engine/HttpClient.h"
#include "Engine/Ref.h"

namespace net {

// 0 and 2: the login base URL; 1: the pay base URL; any other: an empty URL.
enum RequestType { kRequestLogin = 0, kRequestPay = 1, kRequestLoginAlt = 2 };

// The callback of an answer: (true, the answer's root object, the request's user data).
using HttpCallback = void (engine::Ref::*)(bool ok, rapidjson::Value& answer, void* userData);

class HttpProxy : public qel::Singleton<HttpProxy, engine::Ref> {
public:
    static const char* const DATA_SPLITTER;

    ~HttpProxy() override;

    // Reads the base URLs from row "0.0" of the server table.
    void initNetServer();
    // Shows the waiting form, saves the request for a retry and posts it. Returns 0.
    int sendRequest(int type, engine::Ref* target, HttpCallback callback,
                    const std::map<std::string, std::string>& params, int userData);
    // Posts the JSON text to the base URL of the type + params["id"]. Returns 0.
    int sendRequest(int type, engine::Ref* target, HttpCallback callback,
                    const std::map<std::string, std::string>& params, int userData, const std::string& json);

    // The answers of the boxes.
    void onNetMessageCallBack(int click, void* userData);
    void onNetDataErrorCallBack(int click, void* userData);

    const std::string& loginBaseUrl() const { return loginBaseUrl_; }
    const std::string& payBaseUrl() const { return payBaseUrl_; }
    // Overrides the base URLs (the host and tests point them at a local port).
    void setBaseUrls(const std::string& login, const std::string& pay);
    std::string urlOf(int type, const std::string& id) const;

private:
    friend class qel::Singleton<HttpProxy, engine::Ref>;
    HttpProxy();

    struct Pending {
        engine::Ref* target;
        HttpCallback callback;
        int userData;
        unsigned serial;  // the saved request this one was sent as, 0 for none
    };
    void onHttpRequestCompleted(const engine::HttpResponse& response, const Pending& pending);
    void saveRequest(int type, engine::Ref* target, HttpCallback callback,
                     const std::map<std::string, std::string>& params, int userData);
    // Once the saved request has been answered it can no longer be retried: its target goes.
    void forgetSavedRequest(unsigned serial);

    std::string loginBaseUrl_;
    std::string payBaseUrl_;
    int savedType_ = 0;
    std::map<std::string, std::string> savedParams_;
    int savedUserData_ = 0;
    HttpCallback savedCallback_ = nullptr;
    engine::Ref* savedTarget_ = nullptr;  // retained while a retry is possible
    unsigned savedSerial_ = 0;
};

// The longest text member an answer is read with unless its reader asks for less.
constexpr std::size_t kMaxAnswerTextBytes = 65536;

// Members of an answer as its readers take them: an absent member reads as the fallback (0 or
// the empty text); a member of another type, or a text longer than `maxBytes`, too, and is logged
// by its name (never its value).
int jsonInt(const rapidjson::Value& object, const char* member, int fallback = 0);
std::string jsonText(const rapidjson::Value& object, const char* member, const std::string& fallback = "",
                     std::size_t maxBytes = kMaxAnswerTextBytes);

}  // namespace net
