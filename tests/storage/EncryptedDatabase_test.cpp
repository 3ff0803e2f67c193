#include <gtest/gtest.h>
#include <sodium.h>
#include <QFile>
#include <cstring>
#include <functional>

#include "storage/EncryptedDatabase.h"
#include "storage/SqliteSupport.h"
#include "storage/StorageTestSupport.h"

namespace tavlo {
namespace {

// Offsets of the header's fields.
constexpr qsizetype kVersionAt = 8;
constexpr qsizetype kOpsAt = 12;
constexpr qsizetype kMemAt = 20;
constexpr qsizetype kSaltAt = 28;
constexpr qsizetype kCheckAt = 44;
constexpr qsizetype kNonceAt = 76;

// Makes a version-2 header's checksum fit again, as a crafted file would.
void RecomputeChecksum(QByteArray& bytes) {
    crypto_generichash(reinterpret_cast<unsigned char*>(bytes.data()) + kVersion1HeaderSize,
                       kEncryptedHeaderSize - kVersion1HeaderSize,
                       reinterpret_cast<const unsigned char*>(bytes.constData()),
                       kVersion1HeaderSize, nullptr, 0);
}

// Sets a number of the header and recomputes the checksum.
void PutNumber(QByteArray& bytes, qsizetype at, std::uint64_t value) {
    for (int i = 0; i < 8; ++i, value >>= 8) bytes[at + i] = char(value & 0xff);
    RecomputeChecksum(bytes);
}

// Decrypts a file as opening does: "ok" (the image starts as SQLite's do), "wrong
// password", "damaged" (header refused or content changed).
std::string Decrypt(const QByteArray& file, const QString& password) {
    const auto header = ParseEncryptedHeader(file, test::kCheapKeyDerivation);
    if (!header || DatabaseKey::ImageSize(file) < 0) return "damaged";
    const auto key = DatabaseKey::ForHeader(password, *header);
    if (!key || !key->Matches(*header)) return "wrong password";
    QByteArray image(DatabaseKey::ImageSize(file), '\0');
    if (!key->Unseal(file, reinterpret_cast<unsigned char*>(image.data()))) return "damaged";
    return image.startsWith("SQLite format 3") ? "ok" : "garbage";
}

// A change to one field of a header, made as a crafted file would make it.
struct HeaderEdit {
    const char* name;
    std::function<void(QByteArray&)> edit;
    const char* expected;
};

void Flip(QByteArray& bytes, qsizetype at) {
    bytes[at] = char(bytes[at] ^ 0x01);
}

class EncryptedDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(InitialiseDataAccess());
        image_ = QByteArrayLiteral("SQLite format 3") + QByteArray(600, 'x');
        key_ = DatabaseKey::ForNewFile(QStringLiteral("Secret7"), test::kCheapKeyDerivation);
        ASSERT_TRUE(key_);
        sealed_ = key_->Seal(reinterpret_cast<const unsigned char*>(image_.constData()),
                             size_t(image_.size()));
    }

    QByteArray image_;
    std::unique_ptr<DatabaseKey> key_;
    QByteArray sealed_;
};

TEST_F(EncryptedDatabaseTest, SealedImageOpensWithItsPasswordOnly) {
    EXPECT_TRUE(HasEncryptedMagic(sealed_));
    EXPECT_FALSE(sealed_.contains("SQLite format 3"));
    EXPECT_EQ(sealed_.size(), kEncryptedHeaderSize + image_.size() + kSealTagSize);
    EXPECT_EQ(Decrypt(sealed_, QStringLiteral("Secret7")), "ok");
    EXPECT_EQ(Decrypt(sealed_, QStringLiteral("secret7")), "wrong password");
    EXPECT_EQ(Decrypt(sealed_, QStringLiteral("Secret")), "wrong password");
}

// One accented letter comes as one character from one keyboard and as a letter with a
// combining accent from another; both spellings are the same password.
TEST_F(EncryptedDatabaseTest, EitherSpellingOfAnAccentedLetterOpens) {
    const QString composed = QStringLiteral("caf\u00e9 \U0001F600");
    const QString decomposed = QStringLiteral("cafe\u0301 \U0001F600");
    for (const QString& written : {composed, decomposed}) {
        const auto key = DatabaseKey::ForNewFile(written, test::kCheapKeyDerivation);
        ASSERT_TRUE(key);
        const QByteArray file = key->Seal(
            reinterpret_cast<const unsigned char*>(image_.constData()), size_t(image_.size()));
        EXPECT_EQ(Decrypt(file, composed), "ok");
        EXPECT_EQ(Decrypt(file, decomposed), "ok");
        EXPECT_EQ(Decrypt(file, QStringLiteral("cafe \U0001F600")), "wrong password");
    }
}

TEST_F(EncryptedDatabaseTest, EverySealUsesANewNonce) {
    const QByteArray again = key_->Seal(reinterpret_cast<const unsigned char*>(image_.constData()),
                                        size_t(image_.size()));
    EXPECT_NE(again.mid(kEncryptedHeaderSize), sealed_.mid(kEncryptedHeaderSize));
    EXPECT_EQ(Decrypt(again, QStringLiteral("Secret7")), "ok");
}

// A change anywhere is found, and the header's checksum tells a damaged salt or key
// check from a wrong password.
TEST_F(EncryptedDatabaseTest, ChangedBytesAreFoundWherever) {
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
        changed[c.at] = char(changed[c.at] ^ 0x01);
        EXPECT_EQ(Decrypt(changed, QStringLiteral("Secret7")), c.expected) << "byte " << c.at;
    }
}

TEST_F(EncryptedDatabaseTest, TruncatedFilesAreDamaged) {
    for (const qsizetype length :
         {qsizetype(0), qsizetype(8), kEncryptedHeaderSize - 1, kEncryptedHeaderSize,
          kEncryptedHeaderSize + kSealTagSize - 1, sealed_.size() - 1})
        EXPECT_EQ(Decrypt(sealed_.left(length), QStringLiteral("Secret7")), "damaged") << length;
}

// Only the limits we write are accepted (here the tests' and the real ones); any
// other is refused by the header reader, before a key is derived, however small the
// change and however the checksum was made to fit.
TEST_F(EncryptedDatabaseTest, HeaderWithLimitsOtherThanOursIsRefused) {
    const std::uint64_t gib = std::uint64_t(1) << 30;
    const struct {
        std::uint64_t ops;
        std::uint64_t mem;
        bool accepted;
    } cases[] = {
        {1, 8192, true},                                       // the tests' limits
        {kKeyDerivationOps, kKeyDerivationMemory, true},       // the real ones
        {8, gib, false},                                       // seconds and a gibibyte
        {kKeyDerivationOps + 1, kKeyDerivationMemory, false},  // one pass more
        {kKeyDerivationOps - 1, kKeyDerivationMemory, false},  // one pass less
        {kKeyDerivationOps, kKeyDerivationMemory * 2, false},
        {kKeyDerivationOps, kKeyDerivationMemory / 2, false},
        {1, 8192 + 1024, false},
        {2, 8192, false},
        {100000000, 8192, false},  // would run for hours
        {1, std::uint64_t(64) << 30, false},
        {~std::uint64_t(0), ~std::uint64_t(0), false},
        {0, 8192, false},
        {1, 4096, false},
    };
    for (const auto& c : cases) {
        QByteArray header = sealed_;
        PutNumber(header, kOpsAt, c.ops);
        PutNumber(header, kMemAt, c.mem);
        EXPECT_EQ(ParseEncryptedHeader(header, test::kCheapKeyDerivation).has_value(), c.accepted)
            << c.ops << " " << c.mem;
    }
}

TEST_F(EncryptedDatabaseTest, WithTheRealCostOnlyTheRealLimitsAreAccepted) {
    QByteArray real = sealed_;
    PutNumber(real, kOpsAt, crypto_pwhash_OPSLIMIT_MODERATE);
    PutNumber(real, kMemAt, crypto_pwhash_MEMLIMIT_MODERATE);
    EXPECT_FALSE(ParseEncryptedHeader(sealed_).has_value());  // written with test limits
    EXPECT_TRUE(ParseEncryptedHeader(real).has_value());
    for (const std::uint64_t ops :
         {crypto_pwhash_OPSLIMIT_MODERATE - 1, crypto_pwhash_OPSLIMIT_MODERATE + 1}) {
        QByteArray other = real;
        PutNumber(other, kOpsAt, ops);
        EXPECT_FALSE(ParseEncryptedHeader(other).has_value()) << ops;
    }
}

// A header edited field by field with its checksum made to fit again: what can be told
// reads as damaged; only a changed salt, which makes the right password's key another
// one as a wrong password does, reads as a wrong password.
TEST_F(EncryptedDatabaseTest, EditedHeaderWithFittingChecksumReadsAsDamaged) {
    const HeaderEdit edits[] = {
        {"key check", [](QByteArray& b) { Flip(b, kCheckAt); }, "damaged"},
        {"last byte of the key check", [](QByteArray& b) { Flip(b, kCheckAt + 31); }, "damaged"},
        {"nonce", [](QByteArray& b) { Flip(b, kNonceAt); }, "damaged"},
        {"passes", [](QByteArray& b) { b[kOpsAt] = 2; }, "damaged"},
        {"memory", [](QByteArray& b) { b[kMemAt + 1] = char(b[kMemAt + 1] ^ 0x40); }, "damaged"},
        {"reserved byte", [](QByteArray& b) { b[kVersionAt + 1] = 1; }, "damaged"},
        {"unknown version", [](QByteArray& b) { b[kVersionAt] = 3; }, "damaged"},
        {"relabelled as version 1", [](QByteArray& b) { b[kVersionAt] = 1; }, "damaged"},
        {"relabelled as version 1, key check changed",
         [](QByteArray& b) {
             Flip(b, kCheckAt);
             b[kVersionAt] = 1;
         },
         "damaged"},
        {"salt", [](QByteArray& b) { Flip(b, kSaltAt); }, "wrong password"},
    };
    for (const HeaderEdit& e : edits) {
        QByteArray changed = sealed_;
        e.edit(changed);
        if (changed[kVersionAt] != 1) RecomputeChecksum(changed);
        EXPECT_EQ(Decrypt(changed, QStringLiteral("Secret7")), e.expected) << e.name;
        // Without the right password nothing tells more than that.
        const std::string other = Decrypt(changed, QStringLiteral("Secret8"));
        EXPECT_TRUE(other == "wrong password" || other == "damaged") << e.name;
    }
    EXPECT_EQ(Decrypt(sealed_, QStringLiteral("Secret8")), "wrong password");
}

// Files written before the header had a checksum: still read, with the real limits
// only; a changed key check or limits read as damage, a changed salt only as a wrong
// password.
TEST(EncryptedDatabaseVersion1, StillOpensAndTellsWhatItCan) {
    ASSERT_TRUE(InitialiseDataAccess());
    QFile fixture(QStringLiteral(TAVLO_TEST_DATA "/Data-version1-Secret7.mdb"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray file = fixture.readAll();
    const auto header = ParseEncryptedHeader(file);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->size, kVersion1HeaderSize);
    EXPECT_EQ(Decrypt(file, QStringLiteral("Secret7")), "ok");
    EXPECT_EQ(Decrypt(file, QStringLiteral("Secret8")), "wrong password");
    const HeaderEdit edits[] = {
        {"salt", [](QByteArray& b) { Flip(b, kSaltAt); }, "wrong password"},
        {"key check", [](QByteArray& b) { Flip(b, kCheckAt); }, "damaged"},
        {"passes", [](QByteArray& b) { b[kOpsAt] = 8; }, "damaged"},
        {"memory", [](QByteArray& b) { b[kMemAt + 3] = 0x40; }, "damaged"},  // 1 GiB
        {"nonce", [](QByteArray& b) { Flip(b, kNonceAt); }, "damaged"},
        {"image", [](QByteArray& b) { Flip(b, kVersion1HeaderSize + 10); }, "damaged"},
    };
    for (const HeaderEdit& e : edits) {
        QByteArray changed = file;
        e.edit(changed);
        EXPECT_EQ(Decrypt(changed, QStringLiteral("Secret7")), e.expected) << e.name;
    }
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
