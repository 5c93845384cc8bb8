/*
 * Registers the Java classes that native code calls through JNI, with handlers that answer from a
 * shared SdkApiScript. The handlers read the script at each call, so its callbacks and values may
 * be changed after installation.
 */
#include "Android/JavaClasses.h"

#include "Android/Jni.h"

namespace jni {

namespace {

using Arguments = std::vector<Value>;

// A "()V" method that runs one of the script's functions, read at call time.
JavaSide::Handler runs(const std::shared_ptr<SdkApiScript>& script, std::function<void()> SdkApiScript::*action) {
    // Captures which member to run, not the function it holds now, so a callback set later is
    // found. An empty one makes the call do nothing.
    return [script, action](const Arguments&) {
        if ((*script).*action) {
            ((*script).*action)();
        }
        return Value();
    };
}

}  // namespace

// The script must not be null, as the handlers use it unchecked; their shared copies keep it
// alive.
void installSdkApi(std::shared_ptr<SdkApiScript> script) {
    JavaSide& side = JavaSide::getInstance();
    side.defineClass(kSdkApiClass);
    for (const char* const name : {"Init", "Register", "MoreGame", "ShowScreenAds", "PlayVideo"}) {
        side.defineMethod(kSdkApiClass, name, "()V");
    }
    side.defineMethod(kSdkApiClass, "Login", "()V", runs(script, &SdkApiScript::onLogin));
    side.defineMethod(kSdkApiClass, "Logout", "()V", runs(script, &SdkApiScript::onLogout));
    side.defineMethod(kSdkApiClass, "Pay", "(Ljava/lang/String;)V", [script](const Arguments& arguments) {
        // A missing argument, or one that is not a string, gives null here, and the call is then
        // ignored.
        const std::string* const json = arguments.empty() ? nullptr : std::get_if<std::string>(&arguments[0]);
        if (json != nullptr && script->onPay) {
            script->onPay(*json);
        }
        return Value();
    });
    side.defineMethod(kSdkApiClass, "GetVersion", "()Ljava/lang/String;",
                      [script](const Arguments&) { return Value(script->version); });
    side.defineMethod(kSdkApiClass, "GetDeviceId", "()Ljava/lang/String;",
                      [script](const Arguments&) { return Value(script->deviceId); });
    side.defineMethod(kSdkApiClass, "GetVersionCode", "()I",
                      [script](const Arguments&) { return Value(jint{script->versionCode}); });
}

// Passes only the class, with no method names or signatures.
void installTalkingData() {
    JavaSide::getInstance().defineAnyMethod(kTalkingDataClass);
}

}  // namespace jni
