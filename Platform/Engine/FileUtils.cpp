/*
 * Finds files by name, reads them whole, decrypts those that start with the configured signature,
 * and replaces text files on disk. A relative name is tried under the resource root and then under
 * each search path, while an absolute one is used as it is. Reads meet in readQuietly, which
 * reports a status without logging; readWhole adds the log messages, and the public readers are
 * thin layers over one or the other. Root, search paths, key and signature are shared state
 * consulted on each call, so they must be set before the reads that depend on them.
 */
#include "Engine/FileUtils.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace xxtea {
namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

// Both directions must pass the same sum, neighbours and index for a given word; decryption works
// only because it subtracts exactly what encryption added.
uint32_t mix(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e, const uint32_t* k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void encryptBlock(uint32_t* v, uint32_t n, const uint32_t* k) {
    // Short blocks get more rounds: 2 words give 6 + 26 = 32, and 53 or more give 6. A count of
    // zero would divide by zero, so callers guarantee at least 2.
    uint32_t rounds = 6 + 52 / n;
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    while (rounds-- > 0) {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p = 0;
        for (; p < n - 1; ++p) {
            const uint32_t y = v[p + 1];
            // z takes the word's new value, so each word feeds the next one. The last word is
            // handled after the loop because its right neighbour wraps round to v[0]; p is then n
            // - 1.
            z = v[p] += mix(sum, y, z, p, e, k);
        }
        const uint32_t y = v[0];
        z = v[n - 1] += mix(sum, y, z, p, e, k);
    }
}

void decryptBlock(uint32_t* v, uint32_t n, const uint32_t* k) {
    uint32_t rounds = 6 + 52 / n;
    // Starts from the sum encryption ended with; the unsigned product wraps exactly as the
    // repeated additions did. Rounds and words are then undone in reverse order.
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    while (rounds-- > 0) {
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p = n - 1;
        for (; p > 0; --p) {
            const uint32_t z = v[p - 1];
            y = v[p] -= mix(sum, y, z, p, e, k);
        }
        const uint32_t z = v[n - 1];
        y = v[0] -= mix(sum, y, z, p, e, k);
        sum -= kDelta;
    }
}

// Assembling bytes by shifts gives the same word on every host and needs no alignment: 78 56 34 12
// becomes 0x12345678.
uint32_t loadLittle(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void storeLittle(uint32_t value, uint8_t* p) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

// The key's first 16 bytes, zero-padded, as four little-endian words.
void keyWords(const std::string& key, uint32_t out[4]) {
    uint8_t bytes[16] = {};
    std::memcpy(bytes, key.data(), key.size() < 16 ? key.size() : 16);
    for (int i = 0; i < 4; ++i) out[i] = loadLittle(bytes + 4 * i);
}

}  // namespace

void encryptWords(uint32_t* words, std::size_t count, const uint32_t key[4]) {
    // The cipher mixes each word with its neighbours, so fewer than two words are left unchanged,
    // and so is a count that does not fit in 32 bits.
    if (count < 2 || count > 0xFFFFFFFFu) return;
    encryptBlock(words, static_cast<uint32_t>(count), key);
}

void decryptWords(uint32_t* words, std::size_t count, const uint32_t key[4]) {
    if (count < 2 || count > 0xFFFFFFFFu) return;
    decryptBlock(words, static_cast<uint32_t>(count), key);
}

std::vector<uint8_t> encrypt(const uint8_t* data, std::size_t size, const std::string& key) {
    if (size == 0) return {};
    // The margin of 8 covers rounding up to a whole word plus the length word, so the output size
    // also stays within 32 bits.
    if (size > 0xFFFFFFFFu - 8) return {};  // the length word is 32 bits
    // Plain bytes in whole words, zero-filled, then one word holding the plain length.
    const std::size_t dataWords = (size + 3) / 4;
    std::vector<uint32_t> words(dataWords + 1, 0);
    // The zero-filled copy lets the last word be loaded whole without reading past data. Five
    // bytes take 2 data words and a length word, so 12 bytes come out.
    std::vector<uint8_t> padded(dataWords * 4, 0);
    std::memcpy(padded.data(), data, size);
    for (std::size_t i = 0; i < dataWords; ++i) words[i] = loadLittle(padded.data() + 4 * i);
    words[dataWords] = static_cast<uint32_t>(size);

    uint32_t k[4];
    keyWords(key, k);
    encryptBlock(words.data(), static_cast<uint32_t>(words.size()), k);

    std::vector<uint8_t> out(words.size() * 4);
    for (std::size_t i = 0; i < words.size(); ++i) storeLittle(words[i], out.data() + 4 * i);
    return out;
}

bool decrypt(const uint8_t* data, std::size_t size, const std::string& key, std::vector<uint8_t>& out) {
    out.clear();
    if (size == 0) return true;  // the encryption of nothing is nothing
    // Encryption always produces whole words, and at least one data word plus the length word.
    if (size % 4 != 0 || size < 8 || size > 0xFFFFFFFFu) return false;
    const std::size_t count = size / 4;
    std::vector<uint32_t> words(count);
    for (std::size_t i = 0; i < count; ++i) words[i] = loadLittle(data + 4 * i);

    uint32_t k[4];
    keyWords(key, k);
    decryptBlock(words.data(), static_cast<uint32_t>(count), k);

    // The stored length must fit in the data words and use the last of them.
    const std::size_t capacity = (count - 1) * 4;
    const std::size_t length = words[count - 1];
    // For 12 bytes the capacity is 8, so only lengths 5 to 8 pass. A wrong key usually scrambles
    // the length word and is caught here.
    if (length > capacity || length + 3 < capacity) return false;

    // Room for whole words first, since storeLittle writes four bytes at a time; the second resize
    // then drops the padding.
    out.resize(capacity);
    for (std::size_t i = 0; i + 1 < count; ++i) storeLittle(words[i], out.data() + 4 * i);
    out.resize(length);
    return true;
}

}  // namespace xxtea

namespace {

// The error_code overload keeps a failed lookup from throwing; it simply counts as no regular
// file.
bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Missing lets a search go on to the next place, while Failed ends it.
enum class ReadResult { Read, Missing, Failed };

// Reads the whole regular file at `path` into `out` (a byte vector or a text) with one open, one
// fstat and as many reads as it takes; a missing file or one that is no regular file is Missing.
template <class Bytes>
ReadResult readWholeFile(const std::string& path, Bytes& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    struct stat info {};
    // A directory can be opened read-only, so the type has to be checked on the open descriptor.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadResult::Missing;
    }
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::read(fd, reinterpret_cast<char*>(&out[0]) + done, out.size() - done);
        if (got < 0 && errno == EINTR) continue;
        // Zero means the file ended before the size fstat reported; the short count then turns
        // into Failed below.
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (done != out.size()) {
        out.clear();
        return ReadResult::Failed;
    }
    return ReadResult::Read;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setResourceRoot(const std::string& root) { resourceRoot_ = root; }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { searchPaths_ = paths; }

// Even a path added at the front is tried after the resource root, which is always index 0.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), path);
    } else {
        searchPaths_.push_back(path);
    }
}

namespace {

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// `name` under `dir`, with one separator between them.
std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + '/' + name;
}

}  // namespace

// Relative directories are joined at lookup time, so changing the resource root also moves
// relative search paths already added.
std::string FileUtils::resolveDirectory(const std::string& dir) const {
    return isAbsolute(dir) ? dir : joinPath(resourceRoot_, dir);
}

std::string FileUtils::searchPlace(std::size_t index, const std::string& name) const {
    // The root first (the engine's default place), then the search paths in order.
    return index == 0 ? joinPath(resourceRoot_, name) : joinPath(resolveDirectory(searchPaths_[index - 1]), name);
}

// Returns an empty string when nothing is found. A relative match comes back normalised, so
// "ui/../a.png" under "/res" gives "/res/a.png"; an absolute name is returned as given.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return std::string();
    if (isAbsolute(filename)) return isRegularFile(filename) ? filename : std::string();
    for (std::size_t i = 0; i < searchPlaceCount(); ++i) {
        const fs::path place = searchPlace(i, filename);
        if (isRegularFile(place)) return place.lexically_normal().string();
    }
    return std::string();
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

// An absolute name is opened as it is; a relative one is opened at each place of the search in
// turn, so the open itself tells whether the file is there (no separate look-up first).
template <class Bytes>
FileRead FileUtils::readQuietly(const std::string& filename, Bytes& out, std::string& path) const {
    out.clear();
    path.clear();
    if (filename.empty()) return FileRead::Missing;
    ReadResult result = ReadResult::Missing;
    if (isAbsolute(filename)) {
        path = filename;
        result = readWholeFile(path, out);
    } else {
        // Stops at the first place that is not Missing, so an unreadable file hides copies in
        // later places, and path names the file that decided the result.
        for (std::size_t i = 0; i < searchPlaceCount() && result == ReadResult::Missing; ++i) {
            path = searchPlace(i, filename);
            result = readWholeFile(path, out);
        }
    }
    if (result == ReadResult::Missing) return FileRead::Missing;
    if (result == ReadResult::Failed) return FileRead::Unreadable;
    // The size test keeps memcmp inside the buffer. With no signature set, every file is returned
    // raw.
    const bool isSigned = !signature_.empty() && out.size() >= signature_.size() &&
                          std::memcmp(out.data(), signature_.data(), signature_.size()) == 0;
    if (!isSigned) return FileRead::Read;
    const std::size_t headerSize = signature_.size();
    // A separate buffer is needed because cipher points into out. A failed decryption leaves plain
    // empty, so out ends up empty too.
    std::vector<uint8_t> plain;
    const auto* const cipher = reinterpret_cast<const uint8_t*>(out.data()) + headerSize;
    const bool decrypted = xxtea::decrypt(cipher, out.size() - headerSize, key_, plain);
    out.assign(plain.begin(), plain.end());
    if (!decrypted) return FileRead::Damaged;
    return FileRead::Read;
}

template <class Bytes>
bool FileUtils::readWhole(const std::string& filename, Bytes& out) const {
    std::string path;
    switch (readQuietly(filename, out, path)) {
        case FileRead::Read: return true;
        // Logs the requested name, because several places may have been tried and path holds only
        // the last.
        case FileRead::Missing: QEL_LOGE("file not found: %s", filename.c_str()); break;
        case FileRead::Unreadable: QEL_LOGE("cannot read file: %s", path.c_str()); break;
        case FileRead::Damaged: QEL_LOGE("damaged encrypted file: %s", path.c_str()); break;
    }
    out.clear();
    return false;
}

FileRead FileUtils::readTextQuietly(const std::string& filename, std::string& out) const {
    std::string path;
    const FileRead result = readQuietly(filename, out, path);
    if (result != FileRead::Read) out.clear();
    return result;
}

bool FileUtils::readBytes(const std::string& filename, std::vector<uint8_t>& out) const {
    return readWhole(filename, out);
}

bool FileUtils::readText(const std::string& filename, std::string& out) const {
    return readWhole(filename, out);
}

// A failed read and an empty file both give an empty string; readText tells them apart.
std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    readText(filename, text);
    return text;
}

bool FileUtils::writeText(const std::string& fullPath, const std::string& text) const {
    if (fullPath.empty()) {
        QEL_LOGE("cannot write a file without a name");
        return false;
    }
    const fs::path target(fullPath);
    std::error_code error;
    // The error is not checked here: if the directory could not be made, opening the temporary
    // file fails below.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    // Written beside the target and renamed over it, so a crash mid-write leaves the old file.
    const fs::path temporary = target.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // The explicit flush brings out write errors while they can still be reported, and the
        // enclosing block closes the stream before the rename.
        if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
            QEL_LOGE("cannot write file: %s", fullPath.c_str());
            fs::remove(temporary, error);
            return false;
        }
    }
    // The call resets error, so only the rename's own outcome is tested next.
    fs::rename(temporary, target, error);
    if (error) {
        QEL_LOGE("cannot replace file: %s", fullPath.c_str());
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

void FileUtils::setWritablePath(const std::string& path) { writablePath_ = path; }

// The result ends with a slash, so a file name can be appended directly. The directory is not
// created here; writeText makes missing parents.
std::string FileUtils::getWritablePath() const {
    std::string path = writablePath_.empty() ? resolveDirectory("writable") : writablePath_;
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Applies to later reads only; text already returned is unaffected.
void FileUtils::setXXTEAKeyAndSign(const std::string& key, const std::string& signature) {
    key_ = key;
    signature_ = signature;
}

void FileUtils::setTheEncryptData(const std::string& key, const std::string& signature) {
    setXXTEAKeyAndSign(key, signature);
}

void FileUtils::reset() {
    resourceRoot_.clear();
    writablePath_.clear();
    searchPaths_.clear();
    key_.clear();
    signature_.clear();
}

}  // namespace engine
