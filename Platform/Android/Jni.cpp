/*
 * Carries static calls with int and string arguments to handlers registered by class, method name
 * and signature text. StaticMethod::find parses the signature and checks that the method is
 * registered; call then checks the argument kinds, goes through JavaSide::invoke and checks the
 * kind of the result. The process-wide JavaSide keeps the class table and the call record under
 * one mutex, released before a handler runs. Environment stands apart from that path: each thread
 * has its own, owning the objects it hands out as raw pointers.
 */
#include "Android/Jni.h"

#include <algorithm>

#include "Engine/Log.h"

namespace jni {

namespace {

constexpr const char* kStringType = "Ljava/lang/String;";

const char* kindCode(const ValueKind kind) {
    switch (kind) {
        case ValueKind::Void:
            return "V";
        case ValueKind::Int:
            return "I";
        case ValueKind::String:
            return kStringType;
    }
    return "V";
}

// Reads one type at `pos`; false for a type this layer does not carry.
bool readKind(const std::string& text, std::size_t& pos, ValueKind& kind) {
    if (pos >= text.size()) {
        return false;
    }
    if (text[pos] == 'I') {
        kind = ValueKind::Int;
        ++pos;
        return true;
    }
    if (text[pos] == 'V') {
        kind = ValueKind::Void;
        ++pos;
        return true;
    }
    const std::string stringType = kStringType;
    // A text that ends early compares unequal instead of being read past its end, so "Ljava/lang"
    // is refused. `pos` moves only on a match.
    if (text.compare(pos, stringType.size(), stringType) == 0) {
        kind = ValueKind::String;
        pos += stringType.size();
        return true;
    }
    return false;
}

Value defaultOf(const ValueKind kind) {
    switch (kind) {
        case ValueKind::Void:
            return Value();
        case ValueKind::Int:
            return Value(jint{0});
        case ValueKind::String:
            return Value(std::string());
    }
    return Value();
}

}  // namespace

// --- Environment ---

JavaString* Environment::newStringUTF(const std::string& utf8) {
    // The vector holds pointers to the objects, so when it grows, handles given out earlier still
    // point at the same place.
    localRefs_.push_back(std::make_unique<JavaString>(utf8));
    return static_cast<JavaString*>(localRefs_.back().get());
}

JavaClass* Environment::findClass(const std::string& className) {
    localRefs_.push_back(std::make_unique<JavaClass>(className));
    return static_cast<JavaClass*>(localRefs_.back().get());
}

std::string Environment::toUtf8(const JavaString* const string) {
    if (string == nullptr) {
        QEL_LOGE("jni: a null Java string was passed; read as empty text");
        return std::string();
    }
    return string->utf8;
}

void Environment::deleteLocalRef(const JavaObject* const object) {
    // Matches by address: a null handle, or one held by another thread's environment, finds
    // nothing and is ignored. A handle that is found is destroyed here and must not be used again.
    const auto found = std::find_if(localRefs_.begin(), localRefs_.end(),
                                    [object](const std::unique_ptr<JavaObject>& held) { return held.get() == object; });
    if (found != localRefs_.end()) {
        localRefs_.erase(found);
    }
}

Environment& currentEnvironment() {
    // One per thread, so the reference list needs no lock; a handle must not outlive the thread
    // that made it.
    thread_local Environment environment;
    return environment;
}

// --- Signature ---

std::optional<Signature> Signature::parse(const std::string& text) {
    if (text.empty() || text[0] != '(') {
        return std::nullopt;
    }
    Signature signature;
    std::size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        ValueKind kind = ValueKind::Void;
        // Void is valid only as a result, so "(V)V" is refused like an unknown type.
        if (!readKind(text, pos, kind) || kind == ValueKind::Void) {
            return std::nullopt;
        }
        signature.arguments.push_back(kind);
    }
    if (pos >= text.size()) {
        return std::nullopt;
    }
    ++pos;  // ')'
    if (!readKind(text, pos, signature.result) || pos != text.size()) {
        return std::nullopt;
    }
    return signature;
}

std::string Signature::text() const {
    std::string out = "(";
    for (const ValueKind kind : arguments) {
        out += kindCode(kind);
    }
    out += ")";
    out += kindCode(result);
    return out;
}

ValueKind kindOf(const Value& value) {
    if (std::holds_alternative<jint>(value)) {
        return ValueKind::Int;
    }
    if (std::holds_alternative<std::string>(value)) {
        return ValueKind::String;
    }
    return ValueKind::Void;
}

// The length shown for a hidden text is its size in bytes, so a two-byte UTF-8 letter counts as 2.
std::string JavaCall::debugText(const bool revealTexts) const {
    std::string out = className + "." + methodName + signature + " (";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        const Value& argument = arguments[i];
        if (const jint* const number = std::get_if<jint>(&argument)) {
            out += std::to_string(*number);
        } else if (const std::string* const text = std::get_if<std::string>(&argument)) {
            out += revealTexts ? "\"" + *text + "\"" : "<text of " + std::to_string(text->size()) + " bytes>";
        }
    }
    out += ")";
    return out;
}

// --- JavaSide ---

JavaSide& JavaSide::getInstance() {
    static JavaSide side;
    return side;
}

void JavaSide::defineClass(const std::string& className) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // operator[] adds an empty entry when the class is new and leaves the methods of a known class
    // as they are.
    classes_[className];
}

void JavaSide::defineMethod(const std::string& className, const std::string& methodName,
                            const std::string& signature, Handler handler) {
    // Checked before the table is touched, so a malformed signature does not create the class
    // either.
    if (!Signature::parse(signature)) {
        QEL_LOGE("jni: method %s.%s not defined: malformed signature %s", className.c_str(), methodName.c_str(),
                 signature.c_str());
        return;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    classes_[className].methods[{methodName, signature}] = std::move(handler);
}

void JavaSide::defineAnyMethod(const std::string& className, Handler handler) {
    const std::lock_guard<std::mutex> lock(mutex_);
    ClassEntry& entry = classes_[className];
    entry.acceptsAnyMethod = true;
    entry.anyMethodHandler = std::move(handler);
}

void JavaSide::removeClass(const std::string& className) {
    const std::lock_guard<std::mutex> lock(mutex_);
    classes_.erase(className);
}

// Takes no lock itself: hasMethod and invoke call it with mutex_ held, and a thread must not lock
// that mutex twice. An empty optional means no such method, while an optional holding an empty
// handler is a method that exists and only records. An exact name and signature goes before the
// any-method handler.
std::optional<JavaSide::Handler> JavaSide::findHandler(const std::string& className, const std::string& methodName,
                                                       const std::string& signature) const {
    const auto found = classes_.find(className);
    if (found == classes_.end()) {
        return std::nullopt;
    }
    const ClassEntry& entry = found->second;
    const auto method = entry.methods.find({methodName, signature});
    if (method != entry.methods.end()) {
        return method->second;
    }
    if (entry.acceptsAnyMethod) {
        return entry.anyMethodHandler;
    }
    return std::nullopt;
}

bool JavaSide::hasMethod(const std::string& className, const std::string& methodName,
                         const std::string& signature) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return findHandler(className, methodName, signature).has_value();
}

std::vector<JavaCall> JavaSide::calls() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<JavaCall> JavaSide::callsTo(const std::string& className, const std::string& methodName) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<JavaCall> matching;
    for (const JavaCall& call : calls_) {
        if (call.className == className && call.methodName == methodName) {
            matching.push_back(call);
        }
    }
    return matching;
}

std::size_t JavaSide::callCount() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return calls_.size();
}

void JavaSide::clearCalls() {
    const std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

void JavaSide::reset() {
    const std::lock_guard<std::mutex> lock(mutex_);
    classes_.clear();
    calls_.clear();
}

Value JavaSide::invoke(const std::string& className, const std::string& methodName, const std::string& signature,
                       std::vector<Value> arguments) {
    // A copy, so that it can run after the lock is released and stays valid even if the method is
    // replaced or its class removed meanwhile.
    Handler handler;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Looked up again, since the class may have been removed after StaticMethod::find; such a
        // call is not recorded and yields void.
        const std::optional<Handler> found = findHandler(className, methodName, signature);
        if (!found) {
            return Value();
        }
        handler = *found;
        // The arguments are copied, not moved, because the handler still reads them below.
        // Recording first puts a call ahead of the calls its own handler makes.
        calls_.push_back(JavaCall{className, methodName, signature, arguments});
    }
    if (!handler) {
        return Value();
    }
    return handler(arguments);
}

// --- StaticMethod ---

std::optional<StaticMethod> StaticMethod::find(const std::string& className, const std::string& methodName,
                                               const std::string& signature) {
    std::optional<Signature> parsed = Signature::parse(signature);
    if (!parsed) {
        QEL_LOGE("jni: malformed signature %s for %s.%s", signature.c_str(), className.c_str(), methodName.c_str());
        return std::nullopt;
    }
    if (!JavaSide::getInstance().hasMethod(className, methodName, signature)) {
        QEL_LOGW("jni: static method %s.%s%s not found", className.c_str(), methodName.c_str(), signature.c_str());
        return std::nullopt;
    }
    return StaticMethod(className, methodName, std::move(*parsed), signature);
}

Value StaticMethod::call(std::vector<Value> arguments) const {
    // The count is tested first: std::equal walks as far as the arguments go, and would read past
    // the end of the signature's kinds if there were more arguments than kinds.
    const bool countMatches = arguments.size() == signature_.arguments.size();
    const bool kindsMatch =
        countMatches && std::equal(arguments.begin(), arguments.end(), signature_.arguments.begin(),
                                   [](const Value& value, const ValueKind kind) { return kindOf(value) == kind; });
    if (!kindsMatch) {
        QEL_LOGE("jni: arguments do not match %s.%s%s; not called", className_.c_str(), methodName_.c_str(),
                 signatureText_.c_str());
        return defaultOf(signature_.result);
    }
    const Value result = JavaSide::getInstance().invoke(className_, methodName_, signatureText_, std::move(arguments));
    // An empty handler on an "()I" method gives void here, so the mismatch is logged and the
    // caller gets 0. For a void method, a returned value is dropped without a log line.
    if (kindOf(result) != signature_.result) {
        if (signature_.result != ValueKind::Void) {
            QEL_LOGE("jni: %s.%s%s returned a value of the wrong kind; using the default", className_.c_str(),
                     methodName_.c_str(), signatureText_.c_str());
        }
        return defaultOf(signature_.result);
    }
    return result;
}

}  // namespace jni
