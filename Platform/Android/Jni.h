// Static calls from the library into the app's Java classes, by class name, method name and type
// signature ("(ILjava/lang/String;)V"), the way the game reaches the platform SDK and analytics.
//
// The Java side is not here: `JavaSide` stands in for it. The host and the tests define the
// static methods a class has (a handler per class, method and signature, or one handler for every
// method of a class), and the stand-in records every call made, in order, with its signature and
// arguments. A lookup finds a method only when its class is defined and the method is defined
// with exactly that signature, as on a phone; a failed lookup calls nothing.
//
// The game calls through `callStatic`, which derives the signature from the C++ types of the
// arguments and of the result (int -> I, std::string -> Ljava/lang/String;, void -> V), so a call
// family is written once and its signature cannot drift from its arguments. Arguments and results
// are checked against the signature: a mismatch is logged and calls nothing (or yields the
// result's default). Handlers run outside the stand-in's lock, so a handler may call back into
// the library or define methods.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Android/JniTypes.h"

namespace jni {

// One Java value crossing the boundary: nothing (void), an int or a string.
using Value = std::variant<std::monostate, jint, std::string>;

enum class ValueKind { Void, Int, String };

// A parsed method signature: the argument kinds and the result kind.
struct Signature {
    std::vector<ValueKind> arguments;
    ValueKind result = ValueKind::Void;

    // Parses "(ILjava/lang/String;)V"; nothing for a malformed text or a type this layer does
    // not carry (only I, Ljava/lang/String; and V).
    static std::optional<Signature> parse(const std::string& text);
    std::string text() const;
};

ValueKind kindOf(const Value& value);

// One recorded call into the Java side.
struct JavaCall {
    std::string className;
    std::string methodName;
    std::string signature;
    std::vector<Value> arguments;

    // "com/qel/sdk/SDKApi.Pay(Ljava/lang/String;)V" followed by the arguments; texts are shown as
    // their length only unless `revealTexts`, since they may carry payment data.
    std::string debugText(bool revealTexts = false) const;
};

// The stand-in for the app's Java side (process-wide; any thread).
class JavaSide {
public:
    using Handler = std::function<Value(const std::vector<Value>& arguments)>;

    static JavaSide& getInstance();

    // Declares a class with no methods (calls to it find nothing until methods are defined).
    void defineClass(const std::string& className);
    // Defines (or replaces) a static method; the handler may be empty (void methods that only
    // record). A malformed signature is logged and defines nothing.
    void defineMethod(const std::string& className, const std::string& methodName,
                      const std::string& signature, Handler handler = {});
    // Every method of the class, whatever its name and signature, goes to one handler (a class
    // whose calls the stand-in only records).
    void defineAnyMethod(const std::string& className, Handler handler = {});
    void removeClass(const std::string& className);
    bool hasMethod(const std::string& className, const std::string& methodName,
                   const std::string& signature) const;

    // The calls made so far, in order (a copy), and the calls to one method.
    std::vector<JavaCall> calls() const;
    std::vector<JavaCall> callsTo(const std::string& className, const std::string& methodName) const;
    std::size_t callCount() const;
    void clearCalls();

    // No classes, no calls (tests).
    void reset();

    // Invokes a found method: records the call, then runs its handler. Used by StaticMethod.
    Value invoke(const std::string& className, const std::string& methodName,
                 const std::string& signature, std::vector<Value> arguments);

private:
    JavaSide() = default;

    struct ClassEntry {
        std::map<std::pair<std::string, std::string>, Handler> methods;  // (name, signature)
        bool acceptsAnyMethod = false;
        Handler anyMethodHandler;
    };
    std::optional<Handler> findHandler(const std::string& className, const std::string& methodName,
                                       const std::string& signature) const;

    mutable std::mutex mutex_;
    std::map<std::string, ClassEntry> classes_;
    std::vector<JavaCall> calls_;
};

// A static method that was found.
class StaticMethod {
public:
    // Looks the method up; nothing (and a logged line) when its class or the method with this
    // signature does not exist, or the signature is malformed.
    static std::optional<StaticMethod> find(const std::string& className, const std::string& methodName,
                                            const std::string& signature);

    // Calls it with arguments of the signature's kinds; a mismatch (count or kind) is logged
    // and calls nothing. The result is checked against the signature's result kind; a wrong kind
    // is logged and gives the kind's default (0, the empty text).
    Value call(std::vector<Value> arguments) const;

    const std::string& className() const { return className_; }
    const std::string& methodName() const { return methodName_; }
    const Signature& signature() const { return signature_; }

private:
    StaticMethod(std::string className, std::string methodName, Signature signature, std::string text)
        : className_(std::move(className)), methodName_(std::move(methodName)),
          signature_(std::move(signature)), signatureText_(std::move(text)) {}

    std::string className_;
    std::string methodName_;
    Signature signature_;
    std::string signatureText_;
};

// --- Typed calls: the signature is derived from the C++ types. ---
namespace detail {
template <class T>
constexpr const char* typeCode() {
    if constexpr (std::is_same_v<T, void>) {
        return "V";
    } else if constexpr (std::is_same_v<T, int>) {
        return "I";
    } else {
        static_assert(std::is_same_v<T, std::string>, "Java calls carry int and std::string only");
        return "Ljava/lang/String;";
    }
}
inline Value toValue(int value) { return Value(jint{value}); }
inline Value toValue(const std::string& value) { return Value(value); }
inline Value toValue(const char* value) { return Value(std::string(value == nullptr ? "" : value)); }

template <class T>
struct ArgumentType {
    using type = std::conditional_t<std::is_convertible_v<T, std::string> && !std::is_arithmetic_v<T>,
                                    std::string, int>;
};
}  // namespace detail

// The signature text of a static method returning R and taking Args ("(ILjava/lang/String;)V").
template <class R, class... Args>
std::string signatureOf() {
    std::string text = "(";
    ((text += detail::typeCode<Args>()), ...);
    text += ")";
    text += detail::typeCode<R>();
    return text;
}

// Finds and calls the static method `methodName` of `className` whose signature follows from
// R and the argument types. Nothing is called when the lookup fails; a non-void R then yields
// nothing (the caller keeps its default).
template <class R = void, class... Args>
std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> callStatic(const std::string& className,
                                                                         const std::string& methodName,
                                                                         const Args&... arguments) {
    const std::optional<StaticMethod> method = StaticMethod::find(
        className, methodName, signatureOf<R, typename detail::ArgumentType<Args>::type...>());
    if constexpr (std::is_void_v<R>) {
        if (!method) {
            return false;
        }
        method->call({detail::toValue(arguments)...});
        return true;
    } else {
        if (!method) {
            return std::nullopt;
        }
        const Value result = method->call({detail::toValue(arguments)...});
        if constexpr (std::is_same_v<R, int>) {
            return std::get_if<jint>(&result) != nullptr ? std::optional<int>(std::get<jint>(result))
                                                         : std::optional<int>(0);
        } else {
            return std::get_if<std::string>(&result) != nullptr ? std::get<std::string>(result) : std::string();
        }
    }
}

}  // namespace jni
