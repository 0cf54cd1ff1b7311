// Known answers computed once with the openssl command-line tool under the test deployment
// values (des-ede3-cbc / aes-128-ecb with -K/-iv as the key rules give them): the independent
// check that our ciphers speak the host's.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <thread>
#include <vector>

#include "classes/common/AESEncryption.h"
#include "classes/common/Base64.h"
#include "classes/common/DES3Util.h"
#include "classes/common/DESEncrytion.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/Encryption.h"
#include "classes/common/Md5.h"
#include "classes/common/MyMD5.h"
#include "tests/support/TestDeployment.h"

namespace {

std::string text(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

struct Vector {
    const char* name;
    std::string plain;
    std::string cipher;
};

TEST(CipherTest, KnownAnswers) {
    // Field cipher: field key, built-in vector; lengths around the 8-byte block and 24 bytes.
    const std::vector<Vector> field = {
        {"empty", "", "0XlUfWkoU0Q="},
        {"1", "a", "yFBKzst5d3Y="},
        {"7", "1234567", "AAlwp9AQbNg="},
        {"8", "12345678", "8AM7aSWpVb//xxVneYAaig=="},
        {"9", "123456789", "8AM7aSWpVb8kRvb4E48doA=="},
        {"23", "abcdefghijklmnopqrstuvw", "ZFdBR/baAj37A3oFXtFU8K8T2eaOgeKf"},
        {"24", "abcdefghijklmnopqrstuvwx", "ZFdBR/baAj37A3oFXtFU8BN1ncU2mOwlmIJ+I6i1y20="},
        {"25", "abcdefghijklmnopqrstuvwxy", "ZFdBR/baAj37A3oFXtFU8BN1ncU2mOwlgVMMtBA+Owk="},
        {"chinese", "中文测试", "Xgar1hurLkuu6Q5nnQ56Fg=="},
    };
    for (const auto& v : field) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(DESEncrytion::encryptWithText(v.plain), v.cipher);
        EXPECT_EQ(DESEncrytion::decryptWithText(v.cipher), v.plain);
        // The older text cipher runs the same cipher with the same key rule.
        EXPECT_EQ(Md5::doCipher(v.plain, 0), v.cipher);
        EXPECT_EQ(Md5::doCipher(v.cipher, 1), v.plain);
    }

    // A 10-character key is right-filled with "0" to 24.
    EXPECT_EQ(DESEncrytion::encryptWithText("hello", std::string("shortkey10")), "j5KcTLiW+W0=");

    // Whole-message cipher: message key, vector from the key-pair text.
    const struct {
        const char* name;
        std::string iv;
        std::string plain;
        std::string cipher;
    } message[] = {
        {"built-in vector", "", "", "/3OTRCcaZhg="},
        {"built-in vector json", "", "{\"a\":1}", "ZfKHe7HM3K8="},
        {"built-in vector block", "", "12345678", "OZKD2B36fhsGINLaIYOAKw=="},
        {"10 chars drop 3 and 6", "abcdefghij", "hello", "QjgKmDTiQNU="},
        {"8 chars as they are", "abcdefgh", "hello", "1dc/+MrO8Cw="},
        {"9 chars leave 7 and a zero byte", "abcdefghi", "hello", "VdazVpFGeto="},
    };
    for (const auto& v : message) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(DES3Util::encrypt(v.plain, v.iv), v.cipher);
        EXPECT_EQ(DES3Util::decrypt(v.cipher, v.iv), v.plain);
    }
    EXPECT_EQ(DES3Util::encrypt("12345678"), "OZKD2B36fhsGINLaIYOAKw==");

    // AES-128-ECB under the key word zero-filled to 16 bytes.
    const std::vector<Vector> aes = {
        {"empty", "", "USnv4BfTARXQJSIvxDIs2Q=="},
        {"1", "a", "Z9kF11bn8BY0LB+T3NolbA=="},
        {"16", "0123456789abcdef", "Zp9CKXn2nFZX3ThO0qaovlEp7+AX0wEV0CUiL8QyLNk="},
        {"chinese", "中文", "oyBlQ+ErQ4HmT/IQlQ/AyA=="},
    };
    for (const auto& v : aes) {
        SCOPED_TRACE(v.name);
        auto enc = AESEncryption::encryptAESData(v.plain);
        ASSERT_TRUE(enc);
        EXPECT_EQ(Base64::encode(*enc), v.cipher);
        EXPECT_EQ(AESEncryption::decryptAESData(Base64::decodeString(v.cipher)), v.plain);
    }

    // MD5 in its three forms.
    const std::vector<Vector> md5 = {
        {"empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"chinese", "中文", "a7bac2239fcdcb3a067903d8077c4a07"},
    };
    for (const auto& v : md5) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(MyMD5::getMd5_32Bit_String(v.plain), v.cipher);
        std::string upper = v.cipher;
        for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(MyMD5::md5(v.plain), upper);
        EXPECT_EQ(Md5::md5(v.plain), upper);
        EXPECT_EQ(MyMD5::getMd5_16Bit_String(v.plain), v.cipher.substr(8, 16));
    }
    // The digest reads the text as a C string.
    EXPECT_EQ(MyMD5::md5(std::string("abc\0def", 7)), MyMD5::md5("abc"));
}

TEST(CipherTest, FieldCipherKeyRules) {
    const std::string plain = "13800138000";
    // The empty text is one padding block: 8 bytes, 12 Base64 characters.
    EXPECT_EQ(DESEncrytion::encryptWithText("")->size(), 12u);
    EXPECT_EQ(DESEncrytion::encryptWithText(plain, std::string("abcdefghij")),
              DESEncrytion::encryptWithText(plain, std::string("abcdefghij00000000000000")));
    const std::string longKey = "abcdefghijklmnopqrstuvwxyz0123";
    EXPECT_EQ(DESEncrytion::encryptWithText(plain, longKey),
              DESEncrytion::encryptWithText(plain, longKey.substr(0, 24)));
    // No key is the field key.
    EXPECT_EQ(DESEncrytion::encryptWithText(plain),
              DESEncrytion::encryptWithText(plain, std::string(testdeploy::kFieldKey)));
    EXPECT_EQ(DESEncrytion::encrypt(plain, 0), DESEncrytion::encryptWithText(plain));

    const std::string cipher = *DESEncrytion::encryptWithText(plain);
    EXPECT_EQ(DESEncrytion::decryptWithText(cipher, std::string("wrongkey")), std::nullopt);
    EXPECT_EQ(Md5::doCipher(cipher, 1, std::string("wrongkey")), "DECODE ERROR");
    // Input that is no whole number of blocks, and no Base64 at all.
    EXPECT_EQ(DESEncrytion::decryptWithText("YWJj"), std::nullopt);
    EXPECT_EQ(Md5::doCipher("YWJj", 1), "ALIGNMENT");
    EXPECT_EQ(DESEncrytion::decryptWithText("not base64!"), std::nullopt);
    EXPECT_EQ(Md5::doCipher("not base64!", 1), "DECODE ERROR");

    const std::string chinese = "岚羽航空 旅客 张三";
    EXPECT_EQ(Md5::doCipher(Md5::doCipher(chinese, 0, std::string("k")), 1, std::string("k")),
              chinese);

    // Deployment values changed at run time hold from the next field on, and come back.
    const std::string otherKey = "OtherFieldKey01234567890";
    DeploymentConfig::set(DeploymentConfig::kFieldKey, otherKey);
    const auto underOtherKey = DESEncrytion::encryptWithText(plain);
    EXPECT_EQ(underOtherKey, DESEncrytion::encryptWithText(plain, otherKey));
    EXPECT_NE(underOtherKey, cipher);
    DeploymentConfig::set(DeploymentConfig::kInitVector, "24681357");
    EXPECT_NE(DESEncrytion::encryptWithText(plain), underOtherKey);
    EXPECT_EQ(DESEncrytion::decryptWithText(*DESEncrytion::encryptWithText(plain)), plain);
    testdeploy::install();
    EXPECT_EQ(DESEncrytion::encryptWithText(plain), cipher);
}

TEST(CipherTest, FieldCipherGivesNothingForBytesThatAreNoText) {
    // 0xFF alone deciphers fine but is no UTF-8.
    const std::string cipher = *DESEncrytion::encryptWithText(std::string("\xff", 1));
    EXPECT_EQ(DESEncrytion::decryptWithText(cipher), std::nullopt);
}

TEST(CipherTest, WholeMessageFailuresGiveEmptyText) {
    EXPECT_EQ(DES3Util::decrypt("QjgKmDTiQNU=", "zzzzzzzzzz").find("hello"), std::string::npos);
    EXPECT_EQ(DES3Util::decrypt("YWJj", "abcdefghij"), "");
    EXPECT_EQ(DES3Util::initVector("abcdefghij"), "abcefhij");
    EXPECT_EQ(DES3Util::initVector("abcdefgh"), "abcdefgh");
    EXPECT_EQ(DES3Util::initVector(""), testdeploy::kInitVector);
    // A key-pair text already shortened once by the caller is shortened again.
    EXPECT_EQ(DES3Util::initVector("abcefhijkl"), "abcfhjkl");
}

TEST(CipherTest, AesFailuresGiveNothing) {
    EXPECT_EQ(AESEncryption::decryptAESData({1, 2, 3}), std::nullopt);
    const auto wrong = Base64::decodeString("USnv4BfTARXQJSIvxDIs2Q==");
    EXPECT_EQ(Encryption::AES256DecryptWithKey(wrong, "otherkey"), std::nullopt);
}

TEST(CipherTest, Base64DecodeRules) {
    const struct {
        const char* name;
        std::string input;
        std::string bytes;
    } cases[] = {
        {"plain", "aGVsbG8gd29ybGQ=", "hello world"},
        {"two pads", "YQ==", "a"},
        {"line feeds", "aGVs\nbG8g\nd29y\nbGQ=", "hello world"},
        {"CR LF", "aGVs\r\nbG8gd29ybGQ=", "hello world"},
        {"= in the middle", "aGVs=bG8=", ""},
        {"three pads", "YQ===", ""},
        {"outside the alphabet", "aGVs*bG8=", ""},
        {"empty", "", ""},
        {"only line feeds", "\n\n", ""},
    };
    std::string reused = "left over from an earlier field";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(Base64::decodeString(c.input)), c.bytes);
        // One buffer through every case: nothing of an earlier field may remain.
        EXPECT_EQ(Base64::decodeInto(c.input, reused), !c.bytes.empty() || c.input.empty() || c.input == "\n\n");
        EXPECT_EQ(reused, c.bytes);
    }
    EXPECT_EQ(Base64::encode(std::string("hello world")), "aGVsbG8gd29ybGQ=");
}

TEST(CipherTest, KeysTakenInTurnEachKeepTheirOwnFields) {
    // More keys than a thread keeps ready, in both directions, in turn: every field comes back
    // under its own key and no other (keys differing only in DES parity bits would be one key).
    const std::vector<std::string> keys = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string plain = "field " + std::to_string(round) + "-" + keys[i];
            const auto cipher = DESEncrytion::encryptWithText(plain, keys[i]);
            ASSERT_TRUE(cipher);
            EXPECT_EQ(DESEncrytion::decryptWithText(*cipher, keys[i]), plain);
            const auto& other = keys[(i + 1) % keys.size()];
            EXPECT_NE(DESEncrytion::decryptWithText(*cipher, other), plain);
            EXPECT_EQ(DESEncrytion::encryptWithText(plain, keys[i]), cipher);
        }
}

TEST(CipherTest, CiphersRunOnManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    std::vector<int> ok(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                const std::string p = "field-" + std::to_string(t) + "-" + std::to_string(i);
                const bool a = DESEncrytion::decryptWithText(*DESEncrytion::encryptWithText(p)) == p;
                const bool b = DES3Util::decrypt(DES3Util::encrypt(p, "abcdefghij"), "abcdefghij") == p;
                ok[t] += (a && b) ? 1 : 0;
            }
        });
    for (auto& th : threads) th.join();
    for (int n : ok) EXPECT_EQ(n, 50);
}

} // namespace
