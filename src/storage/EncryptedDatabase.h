#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace tavlo {

// A password-protected database file: a header, then the whole SQLite image sealed with
// XChaCha20-Poly1305 under a key derived from the password with Argon2id. The header is
// authenticated with the image, so any change to either is found.
//
// Header (little-endian): magic "TAVLOENC", version, three zero bytes, Argon2id
// opslimit (8 bytes), memlimit (8 bytes), salt (16), key check (32), nonce (24); from
// version 2 on, a BLAKE2b-128 checksum of those 100 bytes follows. The checksum needs
// no key, so a damaged salt or key check reads as damage, not as a wrong password;
// version 1 files, which lack it, are still read.
//
// What tells a changed header from a wrong password, where nothing but the password is
// secret: the limits must be the ones we write, a version-1 header must not be followed
// by the checksum of the same header as version 2, and a key check that differs while
// the image opens with the key check our key gives is a changed key check. A changed salt
// (or a version-1 key check and salt changed together) makes every key another one, as a
// wrong password does: that alone cannot be told.

inline constexpr qsizetype kEncryptedHeaderSize = 116;  // what we write (version 2)
inline constexpr qsizetype kVersion1HeaderSize = 100;
inline constexpr qsizetype kSealTagSize = 16;

// The key-derivation limits every file is written with (libsodium's MODERATE ones) and
// the only ones a header may state: other limits are refused as damage before any key
// is derived, so a crafted header can make us neither spin nor allocate gigabytes.
inline constexpr std::uint64_t kKeyDerivationOps = 3;
inline constexpr std::uint64_t kKeyDerivationMemory = std::uint64_t(256) << 20;

// The cost new files are written with: the real one unless the caller passes a lower
// one (tests do, so as not to derive for a second a key). A header may state it as well
// as the real cost.
struct KeyDerivationCost {
    std::uint64_t ops = kKeyDerivationOps;
    std::uint64_t memory = kKeyDerivationMemory;
};

struct EncryptedHeader {
    qsizetype size = kEncryptedHeaderSize;  // bytes of header before the sealed image
    std::uint64_t opsLimit = 0;
    std::uint64_t memLimit = 0;
    std::array<unsigned char, 16> salt{};
    std::array<unsigned char, 32> keyCheck{};
    std::array<unsigned char, 24> nonce{};
    // The bytes the header was read from, whole file when it was given whole; valid as
    // long as those bytes are. Matches tries the sealed image with them.
    QByteArrayView file;
};

// Whether a file starting with these bytes is one of ours (plain files are SQLite files).
bool HasEncryptedMagic(QByteArrayView fileStart);

// Reads the header at the start of a file. None when the bytes are no valid header,
// including a wrong checksum, key-derivation limits other than ours and a version-2
// header relabelled as version 1: those are refused here, before any key is derived.
// written: the cost the caller writes files with, accepted besides the real one.
std::optional<EncryptedHeader> ParseEncryptedHeader(QByteArrayView bytes,
                                                    const KeyDerivationCost& written = {});

// The key of one encrypted file, kept in guarded memory and wiped when destroyed.
class DatabaseKey {
  public:
    // Derives the key for an existing file's header. Null when derivation fails.
    static std::unique_ptr<DatabaseKey> ForHeader(const QString& password,
                                                  const EncryptedHeader& header);
    // Derives a key for a new file: fresh salt, the cost given.
    static std::unique_ptr<DatabaseKey> ForNewFile(const QString& password,
                                                   const KeyDerivationCost& cost = {});

    ~DatabaseKey();
    DatabaseKey(const DatabaseKey&) = delete;
    DatabaseKey& operator=(const DatabaseKey&) = delete;

    // Whether this key is the one the file was written with: tells a wrong password from
    // a damaged file before decrypting. A key check that differs is a wrong password
    // unless the image opens with the header our key would have written: then the key
    // check was changed, the key is the file's, and Unseal finds the damage.
    bool Matches(const EncryptedHeader& header) const;

    // The complete file content for an image: header, sealed image, tag.
    QByteArray Seal(const unsigned char* image, std::size_t size) const;

    // The image size a sealed file holds; -1 when too short to hold one.
    static qsizetype ImageSize(QByteArrayView file);
    // Decrypts a whole file into image (ImageSize bytes). False when the file was changed.
    bool Unseal(QByteArrayView file, unsigned char* image) const;

  private:
    DatabaseKey();
    bool Derive(const QString& password);
    bool OpensWithOurKeyCheck(QByteArrayView file, unsigned char version) const;

    EncryptedHeader params_;
    unsigned char* key_ = nullptr;
};

}  // namespace tavlo
