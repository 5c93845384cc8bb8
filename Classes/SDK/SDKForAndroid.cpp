/*
 * Carries out each platform operation as a static call on one Java class, using the operation's
 * name as the Java method name. The plain commands pass nothing and expect nothing back, while a
 * payment first packs its fields into one JSON text. The three getters share cachedCall, which
 * asks Java, checks the answer and stores it in the base's fields, so a known value is returned
 * without another call into Java.
 */
#include "SDK/SDKForAndroid.h"

#include <map>
#include <optional>

#include "Android/JavaClasses.h"
#include "Android/Jni.h"
#include "Common/QelString.h"
#include "Common/QelUtils.h"
#include "Engine/Log.h"

namespace {

void callVoid(const char* method) {
    jni::callStatic<void>(jni::kSdkApiClass, method);
}

// Whether an answer of Java can be kept: any number, a text of at most kMaxJavaTextBytes.
bool isUsable(int, const char*) { return true; }
// The limit counts bytes, not characters, and is inclusive: 8192 bytes pass and 8193 do not.
bool isUsable(const std::string& text, const char* const method) {
    if (text.size() <= SDKBase::kMaxJavaTextBytes) {
        return true;
    }
    QEL_LOGE("SDK: %s answered a text of %zu bytes, more than %zu; not kept", method, text.size(),
             SDKBase::kMaxJavaTextBytes);
    return false;
}

// Asks Java for a value only while the kept one is still `unknown`; keeps what Java answers when
// it is usable.
template <class T>
T cachedCall(T& kept, const T& unknown, const char* method) {
    // A failed call or an oversized text leaves `kept` equal to `unknown`, so the next call asks
    // Java again. An answer equal to `unknown`, such as version code 0, has the same effect.
    if (kept == unknown) {
        const std::optional<T> answer = jni::callStatic<T>(jni::kSdkApiClass, method);
        if (answer && isUsable(*answer, method)) {
            kept = *answer;
        }
    }
    return kept;
}

}  // namespace

void SDKForAndroid::Init() { callVoid("Init"); }
void SDKForAndroid::Register() { callVoid("Register"); }
void SDKForAndroid::Login() { callVoid("Login"); }
void SDKForAndroid::Logout() { callVoid("Logout"); }
void SDKForAndroid::MoreGame() { callVoid("MoreGame"); }
void SDKForAndroid::ShowScreenAds() { callVoid("ShowScreenAds"); }
void SDKForAndroid::PlayVideo() { callVoid("PlayVideo"); }

std::string SDKForAndroid::GetVersion() {
    return cachedCall<std::string>(version_, kUnknownText, "GetVersion");
}

std::string SDKForAndroid::GetDeviceId() {
    return cachedCall<std::string>(deviceId_, kUnknownText, "GetDeviceId");
}

int SDKForAndroid::GetVersionCode() {
    return cachedCall<int>(versionCode_, 0, "GetVersionCode");
}

std::string SDKForAndroid::payArgument(const std::string& userId, const std::string& serverId,
                                       const std::string& orderId, const std::string& itemId, const double price,
                                       const std::string& name) {
    // The map sorts the members by key, whatever order they are written in here. The price is
    // turned into text like the rest, so 6 goes over as "6.0".
    const std::map<std::string, std::string> members = {
        {"userId", userId}, {"serverId", serverId},
        {"orderId", orderId}, {"itemId", itemId},
        {"price", qel::QelString::double2String(price)}, {"name", name},
        {"itemDes", name},
    };
    return qel::QelUtils::ToJsonString(members);
}

void SDKForAndroid::Pay(std::string userId, std::string serverId, std::string orderId, std::string itemId,
                        const double price, std::string name) {
    jni::callStatic<void>(jni::kSdkApiClass, "Pay", payArgument(userId, serverId, orderId, itemId, price, name));
}
