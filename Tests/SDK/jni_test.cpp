// The JNI layer: signatures, lookups by class, name and exact signature, argument and result
// checks, the record of calls, and the strings of the environment.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "Android/JavaClasses.h"
#include "Android/Jni.h"

namespace {

// Exercises a call from C++ into the scripted Java side: a signature is parsed from text or
// derived from C++ types, a lookup matches it against the defined methods, and the call runs the
// handler and is recorded. JavaSide is one shared object, so the fixture empties it before and
// after each test, and a test defines its methods before calling them. The signature and
// environment tests define no Java methods and do without the fixture.
class JniTest : public ::testing::Test {
protected:
    void SetUp() override { jni::JavaSide::getInstance().reset(); }
    void TearDown() override { jni::JavaSide::getInstance().reset(); }
    jni::JavaSide& side = jni::JavaSide::getInstance();
};

TEST(JniSignature, ParsesWhatTheBridgeCarriesAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool valid;
        // Compared only for valid rows; refused rows just carry 0.
        std::size_t argumentCount;
    };
    const Case cases[] = {
        {"()V", true, 0},
        {"()I", true, 0},
        {"()Ljava/lang/String;", true, 0},
        {"(ILjava/lang/String;)V", true, 2},
        {"(Ljava/lang/String;II)V", true, 3},
        {"", false, 0},
        {"V", false, 0},
        {"(I", false, 0},
        {"(V)V", false, 0},            // void is no argument
        {"()VV", false, 0},            // trailing text
        {"(J)V", false, 0},            // a type the bridge does not carry
        {"(Ljava/lang/Object;)V", false, 0},
        {"(Ljava/lang/String)V", false, 0},  // missing ';'
    };
    for (const Case& c : cases) {
        const auto parsed = jni::Signature::parse(c.text);
        EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->arguments.size(), c.argumentCount) << c.text;
            // Writing the parsed form back must give the same text, so parsing loses neither the
            // order of arguments nor the result type.
            EXPECT_EQ(parsed->text(), c.text);
        }
    }
}

TEST(JniSignature, DerivedFromTheCallTypes) {
    EXPECT_EQ((jni::signatureOf<void>()), "()V");
    EXPECT_EQ((jni::signatureOf<int>()), "()I");
    EXPECT_EQ((jni::signatureOf<std::string>()), "()Ljava/lang/String;");
    // The first template argument is the result and the rest are the parameters in order. The
    // extra parentheses keep the macro from splitting the expression at the template's commas.
    EXPECT_EQ((jni::signatureOf<void, int, std::string>()), "(ILjava/lang/String;)V");
    EXPECT_EQ((jni::signatureOf<void, std::string, int, int>()), "(Ljava/lang/String;II)V");
}

TEST_F(JniTest, FindsOnlyADefinedClassAndMethodWithExactlyThatSignature) {
    side.defineMethod("a/B", "m", "(I)V");
    EXPECT_TRUE(jni::StaticMethod::find("a/B", "m", "(I)V").has_value());
    EXPECT_FALSE(jni::StaticMethod::find("a/B", "m", "(Ljava/lang/String;)V").has_value());
    EXPECT_FALSE(jni::StaticMethod::find("a/B", "n", "(I)V").has_value());
    EXPECT_FALSE(jni::StaticMethod::find("a/C", "m", "(I)V").has_value());
    // A malformed signature ends as a failed lookup, like an unknown name.
    EXPECT_FALSE(jni::StaticMethod::find("a/B", "m", "(I").has_value());

    // A failed lookup calls and records nothing.
    EXPECT_FALSE(jni::callStatic<void>("a/B", "m", std::string("text")));
    // The signature is derived from the call, here "()I"; the missing class leaves the optional
    // empty.
    EXPECT_FALSE(jni::callStatic<int>("a/C", "m").has_value());
    EXPECT_EQ(side.callCount(), 0u);
}

TEST_F(JniTest, CallsRecordClassMethodSignatureAndArgumentsInOrder) {
    std::vector<jni::Value> seen;
    // The handler writes to a local of this test by reference, so it may run only while the test
    // body does. A void method returns an empty Value.
    side.defineMethod("a/B", "m", "(ILjava/lang/String;)V", [&seen](const std::vector<jni::Value>& arguments) {
        seen = arguments;
        return jni::Value();
    });
    side.defineMethod("a/B", "n", "()I", [](const std::vector<jni::Value>&) { return jni::Value(jint{42}); });

    // The literal "seven" is passed as a Java string: the derived signature has to equal the one
    // defined above, or the lookup would fail.
    EXPECT_TRUE(jni::callStatic<void>("a/B", "m", 7, "seven"));
    EXPECT_EQ(jni::callStatic<int>("a/B", "n"), 42);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(std::get<jint>(seen[0]), 7);
    EXPECT_EQ(std::get<std::string>(seen[1]), "seven");
    const std::vector<jni::JavaCall> calls = side.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].className, "a/B");
    EXPECT_EQ(calls[0].methodName, "m");
    EXPECT_EQ(calls[0].signature, "(ILjava/lang/String;)V");
    EXPECT_EQ(calls[1].methodName, "n");
    // callsTo filters the record by class and method, leaving one of the two calls.
    EXPECT_EQ(side.callsTo("a/B", "n").size(), 1u);
}

TEST_F(JniTest, MismatchedArgumentsCallNothingAndAWrongResultKindGivesTheDefault) {
    bool called = false;
    side.defineMethod("a/B", "m", "(I)V", [&called](const std::vector<jni::Value>&) {
        called = true;
        return jni::Value();
    });
    // Declared to return a string, but the handler gives an int.
    side.defineMethod("a/B", "s", "()Ljava/lang/String;",
                      [](const std::vector<jni::Value>&) { return jni::Value(jint{1}); });
    const auto method = jni::StaticMethod::find("a/B", "m", "(I)V");
    ASSERT_TRUE(method.has_value());
    // The lookup has already succeeded, so the arguments are checked again at the call: first a
    // wrong kind, then a missing argument. Neither reaches the handler or the record.
    method->call({jni::Value(std::string("not an int"))});
    method->call({});
    EXPECT_FALSE(called);
    EXPECT_EQ(side.callCount(), 0u);

    EXPECT_EQ(jni::callStatic<std::string>("a/B", "s"), std::string());
}

TEST_F(JniTest, AClassThatTakesAnyMethodRecordsEveryCall) {
    jni::installTalkingData();
    // No method of this name was defined; the class accepts it, and the signature recorded below
    // comes from the argument types alone.
    EXPECT_TRUE(jni::callStatic<void>(jni::kTalkingDataClass, "anything", 1, "x"));
    const std::vector<jni::JavaCall> calls = side.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].signature, "(ILjava/lang/String;)V");
    side.removeClass(jni::kTalkingDataClass);
    EXPECT_FALSE(jni::callStatic<void>(jni::kTalkingDataClass, "anything", 1, "x"));
}

TEST_F(JniTest, DebugTextHidesTextsUnlessAsked) {
    const jni::JavaCall call{"a/B", "Pay", "(Ljava/lang/String;)V", {jni::Value(std::string("secret-order"))}};
    const std::string hidden = call.debugText();
    // String arguments are left out by default, while class, method and signature stay readable;
    // passing true includes them.
    EXPECT_EQ(hidden.find("secret-order"), std::string::npos);
    EXPECT_NE(hidden.find("a/B.Pay(Ljava/lang/String;)V"), std::string::npos);
    EXPECT_NE(call.debugText(true).find("secret-order"), std::string::npos);
}

TEST_F(JniTest, AHandlerMayCallBackIntoTheJavaSide) {
    side.defineMethod("a/B", "inner", "()V");
    side.defineMethod("a/B", "outer", "()V", [](const std::vector<jni::Value>&) {
        // Calls JavaSide again while the outer call is still running. A non-recursive lock held
        // around the handler would block here.
        jni::callStatic<void>("a/B", "inner");
        return jni::Value();
    });
    EXPECT_TRUE(jni::callStatic<void>("a/B", "outer"));
    EXPECT_EQ(side.callCount(), 2u);
}

TEST(JniEnvironment, StringsAreLocalReferencesOfTheirThreadAndNullReadsEmpty) {
    jni::Environment& env = jni::currentEnvironment();
    // Compared as a difference, since this thread may already hold other local references.
    const std::size_t before = env.localRefCount();
    // The two escaped bytes are one accented letter in UTF-8, so the text must survive beyond
    // plain ASCII.
    jstring text = env.newStringUTF("h\xc3\xa9llo");
    EXPECT_EQ(jni::Environment::toUtf8(text), "h\xc3\xa9llo");
    EXPECT_EQ(env.localRefCount(), before + 1);
    env.deleteLocalRef(text);
    EXPECT_EQ(env.localRefCount(), before);
    EXPECT_EQ(jni::Environment::toUtf8(nullptr), "");

    const jni::Environment* other = nullptr;
    // The join makes the pointer ready to read. It is only compared, not dereferenced, because
    // that thread has ended.
    std::thread([&other] { other = &jni::currentEnvironment(); }).join();
    EXPECT_NE(other, &env);
}

}  // namespace
