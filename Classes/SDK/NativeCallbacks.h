// The bodies of the library's native entry points for the Java class com.qel.sdk.NativeApi (the
// exported `Java_com_qel_sdk_NativeApi_*` functions of libgame.so forward here, and the host
// calls these directly when it plays the Java side). Java may call them on any thread: each one
// converts its Java string to UTF-8 at once, on the calling thread, and hands the rest to the
// engine's main thread (`Scheduler::performFunctionInMainThread`), where the SDK manager acts at
// the start of the next frame. Bad input from Java is logged (never its content) and has one
// outcome each: a null string reads as the empty text, an unknown state as failure, a negative
// platform id is ignored, and a text longer than SDKBase::kMaxJavaTextBytes reads as the empty
// text (a login with such a text fails).
#pragma once

#include "Android/JniTypes.h"

namespace sdk_native {

void SetPlatfrom(JNIEnv* env, jclass cls, jint platformId);
void LoginCallBack(JNIEnv* env, jclass cls, jstring loginText, jint state);
void LogoutCallback(JNIEnv* env, jclass cls, jint state);
void PayCallBack(JNIEnv* env, jclass cls, jstring result, jint state);
void PlayVideoCallBack(JNIEnv* env, jclass cls, jint state);

}  // namespace sdk_native
