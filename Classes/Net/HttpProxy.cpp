/*
 * Posts JSON requests and routes each answer to the requester's callback or to a message box. The
 * map form of sendRequest saves the request, then hands over to the JSON form, whose closure
 * brings the answer to onHttpRequestCompleted. There is one saved slot, for a retry, while every
 * request in flight carries its own Pending, so overlapping requests do not mix up their
 * callbacks. A serial number ties an answer to the slot, and only the matching answer empties it.
 */
#include "Net/HttpProxy.h"

#include <cstdint>
#include <memory>

#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Config/TextIds.h"
#include "Engine/Log.h"
#include "Net/NetUiHooks.h"

namespace net {
namespace {

// A reference on an engine object, taken and given up on the main thread: the answer's closure
// shares it, and its last owner is the closure the main thread runs and destroys.
struct Hold {
    // A null object is allowed, so a request without a target needs no special case. Copying is
    // deleted because a copy would release a reference it never took.
    explicit Hold(engine::Ref* object) : object(object) {
        if (object != nullptr) object->retain();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() {
        if (object != nullptr) object->release();
    }
    engine::Ref* object;
};

}  // namespace

const char* const HttpProxy::DATA_SPLITTER = "&";

HttpProxy::HttpProxy() { initNetServer(); }

HttpProxy::~HttpProxy() {
    // Gives back the reference of a request that could still have been retried.
    if (savedTarget_ != nullptr) savedTarget_->release();
}

void HttpProxy::initNetServer() {
    const rapidjson::Value* row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblServer(), 0.0);
    loginBaseUrl_ = config::readStr(row, cols::TblServerTable::SERVER_LOGIN);
    payBaseUrl_ = config::readStr(row, cols::TblServerTable::SERVER_PAY);
}

// Holds until initNetServer runs again, which overwrites both URLs.
void HttpProxy::setBaseUrls(const std::string& login, const std::string& pay) {
    loginBaseUrl_ = login;
    payBaseUrl_ = pay;
}

// The id is appended with nothing in between, so any separator has to be part of the base URL or
// the id.
std::string HttpProxy::urlOf(int type, const std::string& id) const {
    switch (type) {
        case kRequestLogin:
        case kRequestLoginAlt: return loginBaseUrl_ + id;
        case kRequestPay: return payBaseUrl_ + id;
        default: return {};
    }
}

void HttpProxy::saveRequest(int type, engine::Ref* target, HttpCallback callback,
                            const std::map<std::string, std::string>& params, int userData) {
    // Retain comes before release because a retry passes the saved target itself; the other order
    // could destroy it in between.
    if (target != nullptr) target->retain();
    if (savedTarget_ != nullptr) savedTarget_->release();
    savedTarget_ = target;
    savedType_ = type;
    savedParams_ = params;
    savedCallback_ = callback;
    savedUserData_ = userData;
    // The first saved request gets 1, which leaves 0 free to mean "not saved".
    ++savedSerial_;
}

// Does nothing when a newer request has taken the slot: with requests 1 and 2 in flight, the
// answer to 1 leaves 2 ready for a retry.
void HttpProxy::forgetSavedRequest(unsigned serial) {
    if (serial == 0 || serial != savedSerial_ || savedTarget_ == nullptr) return;
    savedTarget_->release();
    savedTarget_ = nullptr;
    savedCallback_ = nullptr;
}

int HttpProxy::sendRequest(int type, engine::Ref* target, HttpCallback callback,
                           const std::map<std::string, std::string>& params, int userData) {
    netUiHooks().showWaiting();
    // Copies first: a retry passes the saved request itself.
    const std::map<std::string, std::string> paramsCopy = params;
    // Has to come before the post, since the JSON form compares target and callback with the saved
    // ones to find the serial.
    saveRequest(type, target, callback, paramsCopy, userData);
    return sendRequest(type, target, callback, paramsCopy, userData, qel::QelUtils::ToJsonString(paramsCopy));
}

int HttpProxy::sendRequest(int type, engine::Ref* target, HttpCallback callback,
                           const std::map<std::string, std::string>& params, int userData, const std::string& json) {
    engine::HttpRequest request;
    request.method = "POST";
    // Without an "id" parameter the request goes to the bare base URL.
    const auto id = params.find("id");
    request.url = urlOf(type, id != params.end() ? id->second : std::string());
    request.body = json;
    // A request sent right after saving it is the saved one; a plain JSON send is not.
    const unsigned serial = (target == savedTarget_ && callback == savedCallback_) ? savedSerial_ : 0;
    const Pending pending{target, callback, userData, serial};
    // Pending carries a bare target pointer; these two references keep the proxy and the target
    // alive until the closure is gone.
    auto self = std::make_shared<Hold>(this);
    auto keepTarget = std::make_shared<Hold>(target);
    engine::HttpClient::getInstance()->send(
        std::move(request), [self = std::move(self), keepTarget = std::move(keepTarget),
                             pending](const engine::HttpResponse& response) {
            static_cast<HttpProxy*>(self->object)->onHttpRequestCompleted(response, pending);
        });
    return 0;
}

void HttpProxy::onHttpRequestCompleted(const engine::HttpResponse& response, const Pending& pending) {
    netUiHooks().hideWaiting();
    if (!response.tag.empty()) QEL_LOGI("%s completed", response.tag.c_str());
    // The saved request is left in place here, because the retry button sends it again from the
    // saved members.
    if (!response.succeeded) {
        QEL_LOGW("response failed");
        QEL_LOGW("error buffer: %s", response.errorText.c_str());
        netUiHooks().showMessageBox(textid::Dialog22, kNetBoxTwoButtons,
                                    [this](int click) { onNetMessageCallBack(click, nullptr); });
        return;
    }
    // An answered request is never retried, so the proxy lets go of its target.
    forgetSavedRequest(pending.serial);
    // Local to this call, so a callback must copy whatever it wants to keep from the answer.
    engine::JsonDocument json;
    std::string error;
    const bool parsed = json.parse(response.body, error);
    rapidjson::Document& answer = json.root();
    // A null flag marks an unusable answer: text that does not parse, a root that is no object, or
    // an "ackMsgFlag" of the wrong type. An absent flag passes and reads as 0 below.
    const rapidjson::Value* flag = parsed && answer.IsObject() ? &answer : nullptr;
    if (flag != nullptr && answer.HasMember("ackMsgFlag") && !answer["ackMsgFlag"].IsInt()) flag = nullptr;
    if (flag == nullptr) {
        QEL_LOGW("web answer is not a JSON object of the expected members (%zu bytes%s%s)", response.body.size(),
                 parsed ? "" : ": ", error.c_str());
        netUiHooks().showMessageBox(textid::Dialog25, kNetBoxOneButton,
                                    [this](int click) { onNetDataErrorCallBack(click, nullptr); });
        return;
    }
    const int ackFlag = jsonInt(answer, "ackMsgFlag");
    if (ackFlag == 0) {
        // The only place the callback is called, so a target hears nothing of any other outcome.
        // The user data travels as a number inside the pointer: 7 arrives as the pointer value 7,
        // to be cast back and never dereferenced.
        if (pending.target != nullptr && pending.callback != nullptr) {
            (pending.target->*pending.callback)(true, answer, reinterpret_cast<void*>(static_cast<intptr_t>(pending.userData)));
        }
        return;
    }
    if (ackFlag == 2) {
        netUiHooks().showMessageBox(textid::Dialog51, kNetBoxOneButton, nullptr);
        return;
    }
    netUiHooks().showMessageBox(textid::Dialog25, kNetBoxTwoButtons,
                                [this](int click) { onNetDataErrorCallBack(click, nullptr); });
}

// The retry goes through the map form, so it shows the waiting form again and is saved under a new
// serial. Any click other than yes ends the application.
void HttpProxy::onNetMessageCallBack(int click, void*) {
    if (click == kNetBoxYes) {
        sendRequest(savedType_, savedTarget_, savedCallback_, savedParams_, savedUserData_);
        return;
    }
    netUiHooks().endApplication();
}

void HttpProxy::onNetDataErrorCallBack(int, void*) {}

// The object check comes first because FindMember may only be called on an object. IsInt accepts
// just whole numbers within 32 bits, so 1.0, "5" and 3000000000 all give the fallback.
int jsonInt(const rapidjson::Value& object, const char* member, int fallback) {
    if (!object.IsObject()) return fallback;
    const auto found = object.FindMember(member);
    if (found == object.MemberEnd()) return fallback;
    if (!found->value.IsInt()) {
        QEL_LOGE("web answer: member %s is not an integer; read as %d", member, fallback);
        return fallback;
    }
    return found->value.GetInt();
}

std::string jsonText(const rapidjson::Value& object, const char* member, const std::string& fallback,
                     std::size_t maxBytes) {
    if (!object.IsObject()) return fallback;
    const auto found = object.FindMember(member);
    if (found == object.MemberEnd()) return fallback;
    if (!found->value.IsString()) {
        QEL_LOGE("web answer: member %s is not a text; read as the fallback", member);
        return fallback;
    }
    // The limit counts bytes, not characters, and exactly maxBytes still passes. A longer text is
    // refused whole, never cut.
    if (found->value.GetStringLength() > maxBytes) {
        QEL_LOGE("web answer: member %s is a text of %u bytes, more than %zu; read as the fallback", member,
                 found->value.GetStringLength(), maxBytes);
        return fallback;
    }
    // The explicit length keeps zero bytes inside the text, where a plain C string would end.
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

}  // namespace net
