// The native entry points of libgame.so that the Java class com.qel.sdk.NativeApi calls (the
// names are the Java side's, spelling included). Each forwards to its body in
// SDK/NativeCallbacks, which brings the call to the engine's main thread.
#include "Android/JniTypes.h"
#include "SDK/NativeCallbacks.h"

#define QEL_JNI_EXPORT extern "C" __attribute__((visibility("default")))

QEL_JNI_EXPORT void Java_com_qel_sdk_NativeApi_SetPlatfrom(JNIEnv* env, jclass cls, jint platformId) {
    sdk_native::SetPlatfrom(env, cls, platformId);
}

QEL_JNI_EXPORT void Java_com_qel_sdk_NativeApi_LoginCallBack(JNIEnv* env, jclass cls, jstring loginText, jint state) {
    sdk_native::LoginCallBack(env, cls, loginText, state);
}

QEL_JNI_EXPORT void Java_com_qel_sdk_NativeApi_LogoutCallback(JNIEnv* env, jclass cls, jint state) {
    sdk_native::LogoutCallback(env, cls, state);
}

QEL_JNI_EXPORT void Java_com_qel_sdk_NativeApi_PayCallBack(JNIEnv* env, jclass cls, jstring result, jint state) {
    sdk_native::PayCallBack(env, cls, result, state);
}

QEL_JNI_EXPORT void Java_com_qel_sdk_NativeApi_PlayVideoCallBack(JNIEnv* env, jclass cls, jint state) {
    sdk_native::PlayVideoCallBack(env, cls, state);
}
