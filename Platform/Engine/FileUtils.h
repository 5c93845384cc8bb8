// The file layer: finds resources along ordered search paths and reads whole files. Every
// whole-file read checks for the resource signature at the start of the file; a signed file is
// decrypted (XXTEA under the resource key zero-padded to 16 bytes) and its length word checked, so
// a damaged file is an error and never an over-read. Unsigned files pass through unchanged.
// The key and signature are never logged. Main thread only, like the rest of the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// How a whole-file read ended.
enum class FileRead { Read, Missing, Unreadable, Damaged };

class FileUtils {
public:
    static FileUtils* getInstance();

    // Directory that relative search paths and relative names are resolved against
    // (the host sets it to the data folder). Defaults to the working directory.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return resourceRoot_; }

    // A relative name is looked for at the root first (the engine's default place), then under
    // each search path in order; relative search paths are resolved against the root.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of the first match, or the empty text when nothing matches.
    // An absolute name is returned as it is when the file exists.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // Whole-file reads, decrypted when signed. False (and a logged error) when the file is
    // missing, unreadable or a signed file is damaged; `out` is then empty.
    bool readBytes(const std::string& filename, std::vector<uint8_t>& out) const;
    bool readText(const std::string& filename, std::string& out) const;
    // The same read without the logged error, for callers that report a failure in their own
    // words (once, say, instead of at every attempt).
    FileRead readTextQuietly(const std::string& filename, std::string& out) const;
    // Convenience form: the empty text on any failure.
    std::string getStringFromFile(const std::string& filename) const;

    // Writes a whole file (no encryption); creates missing parent directories.
    bool writeText(const std::string& fullPath, const std::string& text) const;

    // Folder the game may write to (user defaults, caches). Set by the host; defaults to
    // "<root>/writable/".
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

    // Set once at start-up. An empty signature turns decryption off.
    void setXXTEAKeyAndSign(const std::string& key, const std::string& signature);
    // The same, under the name the game's start-up uses (key first, then signature).
    void setTheEncryptData(const std::string& key, const std::string& signature);

    // Back to the state of a fresh process (tests).
    void reset();

private:
    FileUtils() = default;
    // A search directory as a usable path: absolute as it is, relative under the root.
    std::string resolveDirectory(const std::string& dir) const;
    // The places a relative name may be, in the order of the search (0 is the root).
    std::size_t searchPlaceCount() const { return searchPaths_.size() + 1; }
    std::string searchPlace(std::size_t index, const std::string& name) const;
    // The one whole-file read behind the public reads, into either kind of buffer; `path` is
    // where the file was found.
    template <class Bytes>
    FileRead readQuietly(const std::string& filename, Bytes& out, std::string& path) const;
    // The same, with the failure logged.
    template <class Bytes>
    bool readWhole(const std::string& filename, Bytes& out) const;

    std::string resourceRoot_;
    std::string writablePath_;
    std::vector<std::string> searchPaths_;
    std::string key_;
    std::string signature_;
};

// XXTEA over 32-bit little-endian words, with the length of the plain data stored in the last
// word (the usual container for a byte string). Exposed for the encryption tool and the tests.
namespace xxtea {
// Encrypts `data` under `key` (zero-padded or cut to 16 bytes).
std::vector<uint8_t> encrypt(const uint8_t* data, std::size_t size, const std::string& key);
// Decrypts; false when the size is not a whole number of words or the stored length is
// impossible.
bool decrypt(const uint8_t* data, std::size_t size, const std::string& key, std::vector<uint8_t>& out);
// The bare block cipher over `count` >= 2 words in place (no length word); fewer words are left
// as they are.
void encryptWords(uint32_t* words, std::size_t count, const uint32_t key[4]);
void decryptWords(uint32_t* words, std::size_t count, const uint32_t key[4]);
}  // namespace xxtea

}  // namespace engine
