/*
 * Checks the encrypted file format: a header with the key derivation limits, salt, key check,
 * nonce and checksum, then the sealed image and its tag. Opening goes through
 * ParseEncryptedHeader, ImageSize, ForHeader, Matches and Unseal, and the step that fails decides
 * whether a file counts as damaged or the password as wrong. The tests change bytes of a sealed
 * file and look at which of the two comes out. Key derivation runs with lowered limits in the
 * fixture, as the real ones would make each test slow.
 */
#include <gtest/gtest.h>
#include <sodium.h>
#include <QFile>
#include <cstring>

#include "storage/EncryptedDatabase.h"
#include "storage/SqliteSupport.h"
#include "storage/StorageTestSupport.h"

namespace tavlo {
namespace {

using test::FastKeyDerivation;

// Sets a number of the header and makes the header's checksum fit again, as a crafted
// file would.
void PutNumber(QByteArray& bytes, qsizetype at, std::uint64_t value) {
    // Writes eight bytes, lowest first: 8192 is 0x2000 and becomes 00 20 and six zeros.
    for (int i = 0; i < 8; ++i, value >>= 8) bytes[at + i] = char(value & 0xff);
    // The checksum covers the first kVersion1HeaderSize bytes and fills the rest of the header, so
    // it has to be computed after the number is in place. Without it, each changed header would be
    // refused for its checksum and the limits would never be looked at.
    crypto_generichash(reinterpret_cast<unsigned char*>(bytes.data()) + kVersion1HeaderSize,
                       kEncryptedHeaderSize - kVersion1HeaderSize,
                       reinterpret_cast<const unsigned char*>(bytes.constData()),
                       kVersion1HeaderSize, nullptr, 0);
}

class EncryptedDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(InitialiseDataAccess());
        // 615 bytes that only begin like a database. That is enough, since sealing and unsealing
        // don't look at the content.
        image_ = QByteArrayLiteral("SQLite format 3") + QByteArray(600, 'x');
        key_ = DatabaseKey::ForNewFile(QStringLiteral("Secret7"));
        ASSERT_TRUE(key_);
        sealed_ = key_->Seal(reinterpret_cast<const unsigned char*>(image_.constData()),
                             size_t(image_.size()));
    }

    // Decrypts the file with a password, as opening does: "ok", "wrong password",
    // "damaged" (header refused or content changed).
    std::string Open(const QByteArray& file, const QString& password) {
        const auto header = ParseEncryptedHeader(file);
        // A negative size means that the file is too short for its tag. It must be caught before
        // the size is used to make the buffer below.
        if (!header || DatabaseKey::ImageSize(file) < 0) return "damaged";
        const auto key = DatabaseKey::ForHeader(password, *header);
        // The key check comes before Unseal; otherwise a wrong password and changed content would
        // both show up only as a failed Unseal.
        if (!key || !key->Matches(*header)) return "wrong password";
        QByteArray image(DatabaseKey::ImageSize(file), '\0');
        if (!key->Unseal(file, reinterpret_cast<unsigned char*>(image.data()))) return "damaged";
        return image == image_ ? "ok" : "garbage";
    }

    // Lowers the key derivation limits. As a member it exists before SetUp derives the first key
    // and stays until the test is over.
    FastKeyDerivation fast_;
    QByteArray image_;
    std::unique_ptr<DatabaseKey> key_;
    QByteArray sealed_;
};

TEST_F(EncryptedDatabaseTest, SealedImageOpensWithItsPasswordOnly) {
    EXPECT_TRUE(HasEncryptedMagic(sealed_));
    EXPECT_FALSE(sealed_.contains("SQLite format 3"));
    // Sealing adds only the header and the tag; the image keeps its length.
    EXPECT_EQ(sealed_.size(), kEncryptedHeaderSize + image_.size() + kSealTagSize);
    EXPECT_EQ(Open(sealed_, QStringLiteral("Secret7")), "ok");
    EXPECT_EQ(Open(sealed_, QStringLiteral("secret7")), "wrong password");
    EXPECT_EQ(Open(sealed_, QStringLiteral("Secret")), "wrong password");
}

// One accented letter comes as one character from one keyboard and as a letter with a
// combining accent from another; both spellings are the same password.
TEST_F(EncryptedDatabaseTest, EitherSpellingOfAnAccentedLetterOpens) {
    const QString composed = QStringLiteral("caf\u00e9 \U0001F600");
    const QString decomposed = QStringLiteral("cafe\u0301 \U0001F600");
    // Each spelling creates a file once, and both must open it, so the match holds in both
    // directions. Dropping the accent altogether is still another password.
    for (const QString& written : {composed, decomposed}) {
        const auto key = DatabaseKey::ForNewFile(written);
        ASSERT_TRUE(key);
        const QByteArray file = key->Seal(
            reinterpret_cast<const unsigned char*>(image_.constData()), size_t(image_.size()));
        EXPECT_EQ(Open(file, composed), "ok");
        EXPECT_EQ(Open(file, decomposed), "ok");
        EXPECT_EQ(Open(file, QStringLiteral("cafe \U0001F600")), "wrong password");
    }
}

TEST_F(EncryptedDatabaseTest, EverySealUsesANewNonce) {
    const QByteArray again = key_->Seal(reinterpret_cast<const unsigned char*>(image_.constData()),
                                        size_t(image_.size()));
    // Key and image are the same, so only the nonce can make a difference. The header is left out
    // because it holds the nonce and would differ even if the content did not.
    EXPECT_NE(again.mid(kEncryptedHeaderSize), sealed_.mid(kEncryptedHeaderSize));
    EXPECT_EQ(Open(again, QStringLiteral("Secret7")), "ok");
}

// A change anywhere is found, and the header's checksum tells a damaged salt or key
// check from a wrong password.
TEST_F(EncryptedDatabaseTest, ChangedBytesAreFoundWherever) {
    // The offsets are those where the fields begin. The password is right in each case, so "wrong
    // password" would blame the person for a damaged file.
    const struct {
        qsizetype at;
        const char* expected;
    } cases[] = {
        {0, "damaged"},                           // magic
        {8, "damaged"},                           // version
        {9, "damaged"},                           // reserved
        {12, "damaged"},                          // key-derivation passes
        {28, "damaged"},                          // salt
        {44, "damaged"},                          // key check
        {76, "damaged"},                          // nonce
        {100, "damaged"},                         // header checksum
        {kEncryptedHeaderSize, "damaged"},        // first byte of the image
        {kEncryptedHeaderSize + 300, "damaged"},  // inside the image
        {sealed_.size() - 1, "damaged"},          // tag
    };
    for (const auto& c : cases) {
        QByteArray changed = sealed_;
        // Flips a single bit, the smallest change there is.
        changed[c.at] = char(changed[c.at] ^ 0x01);
        EXPECT_EQ(Open(changed, QStringLiteral("Secret7")), c.expected) << "byte " << c.at;
    }
}

TEST_F(EncryptedDatabaseTest, TruncatedFilesAreDamaged) {
    // The lengths sit at the edges: nothing, the magic alone, a header short of one byte, a header
    // with no tag, a tag short of one byte, and a file that lost its last byte.
    for (const qsizetype length :
         {qsizetype(0), qsizetype(8), kEncryptedHeaderSize - 1, kEncryptedHeaderSize,
          kEncryptedHeaderSize + kSealTagSize - 1, sealed_.size() - 1})
        EXPECT_EQ(Open(sealed_.left(length), QStringLiteral("Secret7")), "damaged") << length;
}

TEST_F(EncryptedDatabaseTest, HeaderWithLimitsOutsideTheRangeIsRefused) {
    const std::uint64_t gib = kMaxKeyDerivationMemory;
    const struct {
        std::uint64_t ops;
        std::uint64_t mem;
        bool accepted;
    } cases[] = {
        {1, 8192, true},                          // the lowered test limits
        {kMaxKeyDerivationOps, gib, true},        // the most we accept
        {kMaxKeyDerivationOps + 1, 8192, false},  // too many passes
        {100000000, 8192, false},                 // would run for hours
        {1, gib + 1024, false},                   // too much memory
        {1, std::uint64_t(64) << 30, false},      // gigabytes
        {~std::uint64_t(0), ~std::uint64_t(0), false},
        {0, 8192, false},  // below the minimum
        {1, 4096, false},
    };
    // The header is only parsed and no key is derived, so even the huge limits cost no time or
    // memory here.
    for (const auto& c : cases) {
        QByteArray header = sealed_;
        PutNumber(header, 12, c.ops);
        PutNumber(header, 20, c.mem);
        EXPECT_EQ(ParseEncryptedHeader(header).has_value(), c.accepted) << c.ops << " " << c.mem;
    }
}

TEST_F(EncryptedDatabaseTest, RealLimitsAreTheLeastAcceptedOutsideTests) {
    QByteArray moderate = sealed_;
    PutNumber(moderate, 12, crypto_pwhash_OPSLIMIT_MODERATE);
    PutNumber(moderate, 20, crypto_pwhash_MEMLIMIT_MODERATE);
    // From here on the real limits apply, and sealed_, made under the lowered ones, falls below
    // the minimum.
    RestoreKeyDerivationLimits();
    EXPECT_FALSE(ParseEncryptedHeader(sealed_).has_value());  // written with test limits
    EXPECT_TRUE(ParseEncryptedHeader(moderate).has_value());
    QByteArray weaker = moderate;
    // One pass fewer than the least accepted, with the memory unchanged, so the passes alone cause
    // the refusal.
    PutNumber(weaker, 12, crypto_pwhash_OPSLIMIT_MODERATE - 1);
    EXPECT_FALSE(ParseEncryptedHeader(weaker).has_value());
    // Puts the lowered limits back, as the fixture had them.
    SetKeyDerivationLimitsForTests(1, 8192);
}

// Files written before the header had a checksum: still read; there a damaged salt can
// only read as a wrong password.
TEST(EncryptedDatabaseVersion1, StillOpensAndTellsWhatItCan) {
    ASSERT_TRUE(InitialiseDataAccess());
    QFile fixture(QStringLiteral(TAVLO_TEST_DATA "/Data-version1-Secret7.mdb"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray file = fixture.readAll();
    // Does the same steps as the fixture's Open, which is out of reach in a plain TEST and
    // compares with an image that this stored file doesn't hold.
    const auto decrypt = [](const QByteArray& bytes, const QString& password) -> std::string {
        const auto header = ParseEncryptedHeader(bytes);
        if (!header || DatabaseKey::ImageSize(bytes) < 0) return "damaged";
        // An EXPECT, because an ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(header->size, kVersion1HeaderSize);
        const auto key = DatabaseKey::ForHeader(password, *header);
        if (!key || !key->Matches(*header)) return "wrong password";
        QByteArray image(DatabaseKey::ImageSize(bytes), '\0');
        if (!key->Unseal(bytes, reinterpret_cast<unsigned char*>(image.data()))) return "damaged";
        return image.startsWith("SQLite format 3") ? "ok" : "garbage";
    };
    EXPECT_EQ(decrypt(file, QStringLiteral("Secret7")), "ok");
    EXPECT_EQ(decrypt(file, QStringLiteral("Secret8")), "wrong password");
    QByteArray salted = file;
    // The changed salt gives another key, which fails the key check, and no checksum is there to
    // show that the header was at fault.
    salted[28] = char(salted[28] ^ 0x01);
    EXPECT_EQ(decrypt(salted, QStringLiteral("Secret7")), "wrong password");
    QByteArray changed = file;
    // Ten bytes into the sealed content: the tag finds this change in old files too.
    changed[kVersion1HeaderSize + 10] = char(changed[kVersion1HeaderSize + 10] ^ 0x01);
    EXPECT_EQ(decrypt(changed, QStringLiteral("Secret7")), "damaged");
}

TEST_F(EncryptedDatabaseTest, PlainSqliteFilesHaveNoMagic) {
    EXPECT_FALSE(HasEncryptedMagic(image_));
    // Seven bytes, while the magic takes the eight before the version, so a short file must be
    // refused without reading past its end.
    EXPECT_FALSE(HasEncryptedMagic(QByteArray("TAVLOEN")));
    EXPECT_FALSE(ParseEncryptedHeader(image_).has_value());
}

}  // namespace
}  // namespace tavlo
