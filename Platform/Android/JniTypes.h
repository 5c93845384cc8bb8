// The handful of Java-interface types the library's native entry points are declared with. On a
// phone these come from the platform; here they are small stand-ins of our own: an int, a class
// handle and a string handle that the Java-side stand-in (Android/JavaSide.h) hands out, and the
// per-thread environment that owns the strings it makes (local references).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jni {

// A Java object the native side may only look at through the environment.
struct JavaObject {
    virtual ~JavaObject() = default;
};

// A Java class, by its slash-separated name ("com/qel/sdk/NativeApi").
struct JavaClass final : JavaObject {
    explicit JavaClass(std::string className) : name(std::move(className)) {}
    const std::string name;
};

// A Java string; the stand-in keeps its UTF-8 form.
struct JavaString final : JavaObject {
    explicit JavaString(std::string utf8Text) : utf8(std::move(utf8Text)) {}
    const std::string utf8;
};

// The environment of one thread. Strings it makes are local references: they live until
// `deleteLocalRef` or until the environment goes (the end of its thread).
class Environment {
public:
    Environment() = default;
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // A new Java string from UTF-8 text.
    JavaString* newStringUTF(const std::string& utf8);
    // A class handle by name (kept by the environment like a string).
    JavaClass* findClass(const std::string& className);
    // The UTF-8 text of a string; a null string reads as the empty text (and is logged).
    static std::string toUtf8(const JavaString* string);
    void deleteLocalRef(const JavaObject* object);
    std::size_t localRefCount() const { return localRefs_.size(); }

private:
    std::vector<std::unique_ptr<JavaObject>> localRefs_;
};

// The calling thread's environment (one per thread, made on first use).
Environment& currentEnvironment();

}  // namespace jni

// The names the native entry points are declared with.
using jint = std::int32_t;
using JNIEnv = jni::Environment;
using jclass = jni::JavaClass*;
using jstring = jni::JavaString*;
