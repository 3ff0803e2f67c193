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

inline constexpr qsizetype kEncryptedHeaderSize = 116;  // what we write (version 2)
inline constexpr qsizetype kVersion1HeaderSize = 100;
inline constexpr qsizetype kSealTagSize = 16;

// The most key-derivation work a header may ask for: seconds at worst, never minutes or
// gigabytes. Headers asking more are refused before any key is derived.
inline constexpr std::uint64_t kMaxKeyDerivationOps = 8;
inline constexpr std::uint64_t kMaxKeyDerivationMemory = std::uint64_t(1) << 30;

struct EncryptedHeader {
    qsizetype size = kEncryptedHeaderSize;  // bytes of header before the sealed image
    std::uint64_t opsLimit = 0;
    std::uint64_t memLimit = 0;
    std::array<unsigned char, 16> salt{};
    std::array<unsigned char, 32> keyCheck{};
    std::array<unsigned char, 24> nonce{};
};

// Whether a file starting with these bytes is one of ours (plain files are SQLite files).
bool HasEncryptedMagic(QByteArrayView fileStart);

// Reads the header at the start of a file. None when the bytes are no valid header,
// including a wrong checksum and key-derivation limits outside the accepted range: those
// are refused here, before any key is derived, so a crafted file cannot make us
// allocate or spin.
std::optional<EncryptedHeader> ParseEncryptedHeader(QByteArrayView bytes);

// Test hook: lowers the cost of key derivation for written files and the minimum
// accepted when reading. RestoreKeyDerivationLimits goes back to the real values.
void SetKeyDerivationLimitsForTests(std::uint64_t opsLimit, std::uint64_t memLimit);
void RestoreKeyDerivationLimits();

// The key of one encrypted file, kept in guarded memory and wiped when destroyed.
class DatabaseKey {
  public:
    // Derives the key for an existing file's header. Null when derivation fails.
    static std::unique_ptr<DatabaseKey> ForHeader(const QString& password,
                                                  const EncryptedHeader& header);
    // Derives a key for a new file: fresh salt, the limits we write.
    static std::unique_ptr<DatabaseKey> ForNewFile(const QString& password);

    ~DatabaseKey();
    DatabaseKey(const DatabaseKey&) = delete;
    DatabaseKey& operator=(const DatabaseKey&) = delete;

    // Whether this key is the one the header was written with: tells a wrong password
    // from a damaged file before decrypting.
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

    EncryptedHeader params_;
    unsigned char* key_ = nullptr;
};

}  // namespace tavlo
