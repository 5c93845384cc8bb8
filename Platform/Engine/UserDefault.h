// The user-default store: a small persistent key-value store of bools, integers, floats and texts
// that survives a restart. Values live in memory; `flush` writes them all to one JSON file whose
// place the host sets (by default "UserDefault.json" in the writable folder). The file is read on
// first use; a damaged file gives the defaults and a logged error, and is kept beside the store as
// "<file>.damaged" before the next flush replaces it. Entries the store cannot hold (a number
// beyond an int or a float, a list) and keys written twice are logged. The write goes to a temporary file renamed over the old one, so a crash mid-flush keeps
// the previous contents. Main thread only.
#pragma once

#include <map>
#include <string>

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();

    // Where the store lives. Changing it forgets the values in memory; the next access reads the
    // new file.
    void setFilePath(const std::string& fullPath);
    std::string getFilePath() const;

    // The stored value, or `defaultValue` when the key is absent or holds another kind of value
    // (an integer entry reads as a float and as a bool, non-zero meaning true).
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    // A value that is not finite cannot be stored; it is refused with a logged error.
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Writes every value to the file; false (and a logged error) when the file cannot be written.
    bool flush();
    // Drops the values in memory and reads the file again, as a restart of the program would.
    void reload();

    // Back to a fresh process: no values, default file place (tests).
    void reset();

private:
    struct Value {
        enum class Kind { Bool, Int, Float, String } kind = Kind::Int;
        bool boolValue = false;
        int intValue = 0;
        double floatValue = 0;
        std::string text;
    };

    UserDefault() = default;
    void ensureLoaded();
    void loadFromFile();
    const Value* find(const std::string& key);
    void store(const std::string& key, const Value& value);

    std::string filePath_;
    bool loaded_ = false;
    std::map<std::string, Value> values_;
};

}  // namespace engine
