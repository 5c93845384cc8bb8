// The file layer: XXTEA against a published vector and an independent reference, signed and
// unsigned resource files, search-path order and the writable folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Engine/FileUtils.h"
#include "Engine/support/ServiceTestSupport.h"

namespace {

using engine::FileUtils;
using testsupport::LogCapture;
using testsupport::TempDir;

// Reference: the corrected block TEA as first published (one routine, sign of n picks the
// direction), with the byte string packed into words plus a trailing length word.
void referenceBtea(uint32_t* v, int n, const uint32_t key[4]) {
    const uint32_t delta = 0x9e3779b9;
    uint32_t y, z, sum;
    unsigned p, rounds, e;
// Works on y, z, sum, p, e and key by name, so each loop must have set them for the current word
// before using it.
#define REF_MX (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)))
    if (n > 1) {
        // Short blocks get more rounds: 2 words take 6 + 26 = 32, 18 words take 6 + 2 = 8, and
        // beyond 52 words it stays at 6. Both directions must compute the same number.
        rounds = 6 + 52 / n;
        sum = 0;
        z = v[n - 1];
        do {
            sum += delta;
            e = (sum >> 2) & 3;
            for (p = 0; p < static_cast<unsigned>(n - 1); p++) {
                y = v[p + 1];
                z = v[p] += REF_MX;
            }
            // The last word's neighbour wraps round to the first, which has already been changed
            // in this round. The loop has left p at n - 1, as the macro needs.
            y = v[0];
            z = v[n - 1] += REF_MX;
        } while (--rounds);
    } else if (n < -1) {
        n = -n;
        rounds = 6 + 52 / n;
        // Decryption starts from the sum that encryption ended with, wrapped to 32 bits, and steps
        // it down again.
        sum = rounds * delta;
        y = v[0];
        do {
            e = (sum >> 2) & 3;
            // Runs from the last word to the first, undoing the additions in reverse order. It
            // leaves p at 0 for the first word, handled after the loop.
            for (p = n - 1; p > 0; p--) {
                z = v[p - 1];
                y = v[p] -= REF_MX;
            }
            z = v[n - 1];
            y = v[0] -= REF_MX;
            sum -= delta;
        } while (--rounds);
    }
#undef REF_MX
}

std::vector<uint8_t> referenceEncrypt(const std::string& plain, const std::string& key) {
    if (plain.empty()) return {};
    uint32_t k[4] = {0, 0, 0, 0};
    // Packs the key with its first byte lowest in each word; bytes past 16 are ignored and missing
    // ones stay zero. The cast through uint8_t stops a negative char from spreading its sign into
    // the higher bytes.
    for (std::size_t i = 0; i < key.size() && i < 16; ++i) k[i / 4] |= uint32_t(uint8_t(key[i])) << (8 * (i % 4));
    // Whole words for the text plus one for its length: 5 bytes need 2 + 1 = 3 words, so 12 bytes
    // of output. One byte already gives 2 words, the smallest block the cipher works on.
    const std::size_t n = (plain.size() + 3) / 4 + 1;
    std::vector<uint32_t> v(n, 0);
    for (std::size_t i = 0; i < plain.size(); ++i) v[i / 4] |= uint32_t(uint8_t(plain[i])) << (8 * (i % 4));
    // The true length, without which the zero padding could not be told from the text.
    v[n - 1] = static_cast<uint32_t>(plain.size());
    referenceBtea(v.data(), static_cast<int>(n), k);
    std::vector<uint8_t> out;
    for (uint32_t w : v) {
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(w >> (8 * b)));
    }
    return out;
}

std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
std::string textOf(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

TEST(Xxtea, BlockCipherMatchesPublishedVector) {
    // All-zero key and two all-zero words: the vector given with the corrected block TEA.
    const uint32_t key[4] = {0, 0, 0, 0};
    uint32_t words[2] = {0, 0};
    engine::xxtea::encryptWords(words, 2, key);
    EXPECT_EQ(words[0], 0x053704abu);
    EXPECT_EQ(words[1], 0x575d8c80u);
    engine::xxtea::decryptWords(words, 2, key);
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], 0u);

    // The reference is held to the same vector, so that the comparisons in the next test rest on
    // something checked independently.
    uint32_t reference[2] = {0, 0};
    referenceBtea(reference, 2, key);
    EXPECT_EQ(reference[0], 0x053704abu);
    EXPECT_EQ(reference[1], 0x575d8c80u);
}

TEST(Xxtea, ByteFormMatchesReferenceAndRoundTrips) {
    // Includes keys shorter than 16 bytes, of exactly 16 and longer, so padding and cutting are
    // both compared with the reference.
    const std::vector<std::string> keys = {"", "korvad", "0123456789abcdef", "0123456789abcdefEXTRA"};
    std::string plain;
    // Sizes 0 to 67 cover the empty text and each remainder of a division by 4. The text grows by
    // one byte at the end of each round, so its length equals size.
    for (int size = 0; size <= 67; ++size) {
        for (const std::string& key : keys) {
            const std::vector<uint8_t> cipher =
                engine::xxtea::encrypt(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), key);
            ASSERT_EQ(cipher, referenceEncrypt(plain, key)) << "size " << size << " key " << key;
            std::vector<uint8_t> back;
            ASSERT_TRUE(engine::xxtea::decrypt(cipher.data(), cipher.size(), key, back)) << size;
            EXPECT_EQ(textOf(back), plain);
        }
        // Varied bytes, cut to 8 bits: size 1 adds 48, and size 7 gives 270, which becomes 14.
        plain.push_back(static_cast<char>(size * 37 + 11));
    }
}

TEST(Xxtea, KeyIsZeroPaddedAndCutTo16Bytes) {
    const std::string plain = "hello, world";
    const auto* data = reinterpret_cast<const uint8_t*>(plain.data());
    // The second key is given an explicit length of 16, 6 letters and 10 zero bytes; as a plain C
    // string it would stop at the first zero.
    EXPECT_EQ(engine::xxtea::encrypt(data, plain.size(), "korvad"),
              engine::xxtea::encrypt(data, plain.size(), std::string("korvad\0\0\0\0\0\0\0\0\0\0", 16)));
    EXPECT_EQ(engine::xxtea::encrypt(data, plain.size(), "0123456789abcdef"),
              engine::xxtea::encrypt(data, plain.size(), "0123456789abcdefXYZ"));
    EXPECT_NE(engine::xxtea::encrypt(data, plain.size(), "korvad"),
              engine::xxtea::encrypt(data, plain.size(), "korvae"));
}

TEST(Xxtea, DamagedCipherTextIsRejected) {
    const std::string plain = "{\"a\": 1, \"b\": [1, 2, 3]}";
    // The text has 24 bytes, so this is 6 + 1 words or 28 bytes. The cuts below leave 27, 4 and 24
    // bytes.
    const std::vector<uint8_t> good =
        engine::xxtea::encrypt(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), "korvad");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string key;
    };
    std::vector<uint8_t> flipped = good;
    flipped.back() ^= 0x40;
    const std::vector<Case> cases = {
        {"not whole words", std::vector<uint8_t>(good.begin(), good.end() - 1), "korvad"},
        {"one word", std::vector<uint8_t>(good.begin(), good.begin() + 4), "korvad"},
        {"last word cut off", std::vector<uint8_t>(good.begin(), good.end() - 4), "korvad"},
        {"bit flipped", flipped, "korvad"},
        {"wrong key", good, "wrongkey"},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that a failed decrypt clears the output rather than leaving
        // old bytes in it.
        std::vector<uint8_t> out = {1, 2, 3};
        EXPECT_FALSE(engine::xxtea::decrypt(c.bytes.data(), c.bytes.size(), c.key, out)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
}

class FileUtilsTest : public ::testing::Test {
protected:
    // FileUtils is a shared singleton, so settings from another test are dropped before the root
    // is pointed at this test's own folder.
    void SetUp() override {
        files()->reset();
        files()->setResourceRoot(dir.path());
    }
    void TearDown() override { files()->reset(); }

    static FileUtils* files() { return FileUtils::getInstance(); }

    // Builds a signed file as the reader expects it: the signature, then the cipher text with
    // nothing between. An empty text gives the signature alone.
    std::string signedFile(const std::string& plain) const {
        const std::vector<uint8_t> cipher =
            engine::xxtea::encrypt(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), kKey);
        return kSign + textOf(cipher);
    }

    const std::string kKey = "testky";
    // Contains the key text, so a log check for the key also catches a message that prints the
    // whole signature.
    const std::string kSign = "testkySIGNED";
    TempDir dir;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedAfterTheRootInOrder) {
    // Each name but the last exists in two places with different contents, so the text read back
    // tells which folder won.
    dir.write("a.txt", "root");
    dir.write("res/a.txt", "res");
    dir.write("res/b.txt", "res");
    dir.write("Config/b.txt", "config");
    dir.write("Config/c.txt", "config");
    dir.write("Sound/c.txt", "sound");
    TempDir elsewhere;
    elsewhere.write("d.txt", "absolute");

    files()->addSearchPath("res");
    files()->addSearchPath("Config");
    files()->addSearchPath("Sound");
    // An absolute path, unlike the three before it, which are taken relative to the root.
    files()->addSearchPath(elsewhere.path());

    EXPECT_EQ(files()->getStringFromFile("a.txt"), "root");
    EXPECT_EQ(files()->getStringFromFile("b.txt"), "res");
    EXPECT_EQ(files()->getStringFromFile("c.txt"), "config");
    EXPECT_EQ(files()->getStringFromFile("d.txt"), "absolute");
    EXPECT_EQ(files()->getStringFromFile("res/b.txt"), "res");
    EXPECT_EQ(files()->fullPathForFilename("c.txt"), dir.file("Config/c.txt"));

    // The flag puts the path at the front. Sound was already listed behind Config, and c.txt now
    // comes from Sound.
    files()->addSearchPath("Sound", true);
    EXPECT_EQ(files()->getStringFromFile("c.txt"), "sound");
    // Replaces the whole list: res is no longer searched, so b.txt comes from Config.
    files()->setSearchPaths({"Config"});
    EXPECT_EQ(files()->getStringFromFile("b.txt"), "config");
}

TEST_F(FileUtilsTest, MissingNamesAndFoldersAreNotFiles) {
    dir.write("res/x/y.txt", "y");
    files()->addSearchPath("res");
    LogCapture log;
    EXPECT_TRUE(files()->isFileExist("x/y.txt"));
    // The name resolves to a folder under res, and a folder does not count as a file.
    EXPECT_FALSE(files()->isFileExist("x"));
    EXPECT_FALSE(files()->isFileExist(""));
    EXPECT_FALSE(files()->isFileExist("nothing.txt"));
    EXPECT_EQ(files()->fullPathForFilename(dir.file("res/x/y.txt")), dir.file("res/x/y.txt"));
    EXPECT_EQ(files()->fullPathForFilename(dir.file("res/none.txt")), "");

    std::vector<uint8_t> bytes = {1};
    EXPECT_FALSE(files()->readBytes("nothing.txt", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(files()->getStringFromFile("nothing.txt"), "");
    // Only the two failed reads log an error. The lookups above also missed, but asking whether a
    // file exists is not an error.
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_TRUE(log.contains("nothing.txt"));
}

TEST_F(FileUtilsTest, SignedFilesAreDecryptedAndOthersPassThrough) {
    const std::string plain = "{\"rows\": [1, 2, 3]}\n";
    dir.write("signed.json", signedFile(plain));
    dir.write("plain.json", plain);
    dir.write("short.bin", "test");                        // shorter than the signature
    dir.write("almost.bin", "testkySIGNEX" + plain);        // the signature with one letter wrong
    dir.write("only_signature.bin", kSign);                 // an empty file, encrypted
    // The explicit length is needed because the data starts with a zero byte.
    std::string binary("\0\x01\xff\x7f", 4);
    dir.write("binary.bin", binary);
    files()->setXXTEAKeyAndSign(kKey, kSign);

    EXPECT_EQ(files()->getStringFromFile("signed.json"), plain);
    EXPECT_EQ(files()->getStringFromFile("plain.json"), plain);
    EXPECT_EQ(files()->getStringFromFile("short.bin"), "test");
    EXPECT_EQ(files()->getStringFromFile("almost.bin"), "testkySIGNEX" + plain);
    std::string text = "x";
    // Uses readText because its result separates an empty file from a failed read;
    // getStringFromFile gives an empty string for both.
    EXPECT_TRUE(files()->readText("only_signature.bin", text));
    EXPECT_EQ(text, "");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(files()->readBytes("binary.bin", bytes));
    EXPECT_EQ(bytes, bytesOf(binary));

    // Without a signature set, nothing is decrypted.
    files()->setXXTEAKeyAndSign("", "");
    // The file comes back as stored, signature included.
    EXPECT_EQ(files()->getStringFromFile("signed.json"), signedFile(plain));
}

TEST_F(FileUtilsTest, DamagedSignedFilesAreErrorsThatNeverLogTheSecrets) {
    // The 32 bytes of text make 9 words, 36 bytes after the signature. The cuts below leave 35, 32
    // and 4 of them.
    const std::string good = signedFile("a table of several words of text");
    std::string flipped = good;
    flipped[flipped.size() - 2] ^= 0x10;
    dir.write("odd_size.bin", good.substr(0, good.size() - 1));
    dir.write("truncated.bin", good.substr(0, good.size() - 4));
    dir.write("one_word.bin", good.substr(0, kSign.size() + 4));
    dir.write("flipped.bin", flipped);
    files()->setXXTEAKeyAndSign(kKey, kSign);

    LogCapture log;
    for (const char* name : {"odd_size.bin", "truncated.bin", "one_word.bin", "flipped.bin"}) {
        // Old content must not survive a failed read, or a caller that ignores the result would go
        // on with it.
        std::string text = "stale";
        EXPECT_FALSE(files()->readText(name, text)) << name;
        EXPECT_EQ(text, "") << name;
        EXPECT_TRUE(log.contains(name)) << name;
    }
    EXPECT_EQ(log.errorCount(), 4);
    EXPECT_FALSE(log.contains(kKey));
}

TEST_F(FileUtilsTest, WritablePathAndWrites) {
    // Unless set, the writable folder lies under the resource root. The path returned ends in a
    // slash even when it was set without one, so names can be appended directly.
    EXPECT_EQ(files()->getWritablePath(), dir.file("writable") + "/");
    files()->setWritablePath(dir.file("state"));
    EXPECT_EQ(files()->getWritablePath(), dir.file("state") + "/");

    const std::string target = files()->getWritablePath() + "deep/folder/file.txt";
    // Neither deep nor folder exists yet; writing creates them. The second write replaces the text
    // instead of appending to it.
    ASSERT_TRUE(files()->writeText(target, "first"));
    ASSERT_TRUE(files()->writeText(target, "second"));
    EXPECT_EQ(files()->getStringFromFile(target), "second");
    // No temporary file may be left beside the target after a successful write.
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));

    LogCapture log;
    // A plain file takes the name the folder would need, so the folder cannot be created and the
    // write has to fail with one logged error.
    dir.write("blocker", "a file where a folder should be");
    EXPECT_FALSE(files()->writeText(dir.file("blocker/file.txt"), "x"));
    EXPECT_EQ(log.errorCount(), 1);
}

}  // namespace
