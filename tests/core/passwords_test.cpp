#include "core/passwords.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

TEST(Passwords, SaltedArgon2idStrings)
{
    const QString a = hash_password("till#2024");
    const QString b = hash_password("till#2024");
    EXPECT_TRUE(a.startsWith("$argon2id$v=19$")) << a.toStdString();
    EXPECT_NE(a, b) << "two users with one password must get different strings";
    EXPECT_TRUE(verify_password("till#2024", a));
    EXPECT_TRUE(verify_password("till#2024", b));
    EXPECT_FALSE(needs_rehash(a));

    const char* wrong[] = {"till#2025", "", "TILL#2024", "till#2024 "};
    for (const char* w : wrong)
        EXPECT_FALSE(verify_password(w, a)) << w;
}

TEST(Passwords, NonAsciiPasswordIsHashedAsUtf8)
{
    const QString pw = QString::fromUtf8("पासवर्ड-é");
    EXPECT_TRUE(verify_password(pw, hash_password(pw)));
    EXPECT_EQ(legacy_sha256_hex(QString::fromUtf8("é")).toStdString(),
              "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c");
}

struct LegacyCase {
    const char* password;
    const char* digest;
};

// Digests as stores written earlier hold them (sha256sum of the UTF-8 bytes).
const LegacyCase legacy_cases[] = {
    {"admin", "8c6976e5b5410415bde908bd4dee15dfb167a9c873fc4bb8a81f6f2ab448a918"},
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"password123", "ef92b778bafe771e89245b89ecbc08a44a4e166c06659911881f383d4473e94f"},
};

TEST(Passwords, LegacyDigestVerifiesAndAsksForUpgrade)
{
    for (const LegacyCase& c : legacy_cases) {
        EXPECT_EQ(legacy_sha256_hex(c.password).toStdString(), c.digest) << c.password;
        EXPECT_TRUE(verify_password(c.password, c.digest)) << c.password;
        EXPECT_FALSE(verify_password(QString(c.password) + "x", c.digest)) << c.password;
        EXPECT_TRUE(needs_rehash(c.digest)) << c.password;
    }
}

TEST(Passwords, MalformedStoredValuesNeverVerify)
{
    const QString upper = QString(legacy_cases[0].digest).toUpper();
    const QString cases[] = {"", "admin", upper, QString(legacy_cases[0].digest).left(63), "$argon2id$v=19$junk"};
    for (const QString& stored : cases) {
        EXPECT_FALSE(verify_password("admin", stored)) << stored.toStdString();
        EXPECT_TRUE(needs_rehash(stored)) << stored.toStdString();
    }
}

} // namespace
} // namespace tovel

namespace tovel {
namespace {

TEST(Passwords, RandomPasswordsDifferAndAvoidLookalikes)
{
    const QString a = random_password();
    EXPECT_EQ(a.size(), 12);
    EXPECT_NE(a, random_password());
    const QString many = random_password(2000);
    for (QChar c : QStringLiteral("0O1lI"))
        EXPECT_FALSE(many.contains(c)) << c.toLatin1();
    for (QChar c : many)
        EXPECT_TRUE(c.isLetterOrNumber());
}

} // namespace
} // namespace tovel
