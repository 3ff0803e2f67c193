/*
 * Turns a password into a key, seals a database image under it and opens the result again. On
 * reading, the header from ParseEncryptedHeader goes to DatabaseKey::ForHeader, Matches tells
 * whether the password fits, and ImageSize gives the buffer size that Unseal needs. On writing,
 * ForNewFile picks a salt and Seal builds the whole file. The key keeps its salt, limits and key
 * check in params_, so files sealed by one key share these and differ in the nonce. The header
 * goes into the tag as associated data, so its bytes must be final before sealing.
 */
#include "storage/EncryptedDatabase.h"

#include <sodium.h>
#include <cstring>

#include "storage/PasswordText.h"

namespace tavlo {

namespace {

constexpr char kMagic[8] = {'T', 'A', 'V', 'L', 'O', 'E', 'N', 'C'};
constexpr unsigned char kVersion1 = 1;
constexpr unsigned char kVersion = 2;
// Exactly 8 characters, without a terminating zero. The context and the subkey numbers enter the
// derived keys, so changing them leaves existing files unreadable; two different numbers keep the
// encryption key and the check key apart.
constexpr char kKeyContext[crypto_kdf_CONTEXTBYTES] = {'T', 'a', 'v', 'l', 'o', 'D', 'B', '1'};
constexpr std::uint64_t kEncryptionSubkey = 1;
constexpr std::uint64_t kCheckSubkey = 2;
// Hashed without its terminating zero. Another text gives another key check, and Matches would
// then refuse existing files.
constexpr char kCheckText[] = "Tavlo database key check";

// Offsets of the header fields.
constexpr qsizetype kVersionAt = 8;
// Each offset is the previous one plus that field's length: 12 + 8 = 20, 20 + 8 = 28, 28 + 16 =
// 44, 44 + 32 = 76, 76 + 24 = 100. Bytes 9 to 11 are the three zeros.
constexpr qsizetype kOpsAt = 12;
constexpr qsizetype kMemAt = 20;
constexpr qsizetype kSaltAt = 28;
constexpr qsizetype kCheckAt = 44;
constexpr qsizetype kNonceAt = 76;
constexpr qsizetype kChecksumAt = 100;
constexpr qsizetype kChecksumSize = 16;
static_assert(kNonceAt + 24 == kVersion1HeaderSize);
static_assert(kChecksumAt + kChecksumSize == kEncryptedHeaderSize);
static_assert(crypto_generichash_BYTES_MIN <= kChecksumSize);
static_assert(crypto_pwhash_SALTBYTES == 16);
static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == 24);
static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == kSealTagSize);
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == crypto_kdf_KEYBYTES);

// If these numbers are changed, files stating the former limits are refused by LimitsAccepted
// unless the caller passes those limits as its own cost.
static_assert(kKeyDerivationOps == crypto_pwhash_OPSLIMIT_MODERATE);
static_assert(kKeyDerivationMemory == crypto_pwhash_MEMLIMIT_MODERATE);

// Goes from the last byte, the most significant, to the first. The cast keeps a byte of 0x80 or
// more from being sign-extended over the higher bits.
std::uint64_t ReadNumber(const char* at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(at[i]);
    return value;
}

// The lowest byte goes first: 256 << 20 is 0x10000000 and is stored as 00 00 00 10 00 00 00 00.
void WriteNumber(char* at, std::uint64_t value) {
    for (int i = 0; i < 8; ++i, value >>= 8) at[i] = char(value & 0xff);
}

const unsigned char* Bytes(QByteArrayView view) {
    return reinterpret_cast<const unsigned char*>(view.data());
}

// Covers the bytes before kChecksumAt, so the output may lie right behind them in the same buffer,
// as WriteHeader has it.
void HeaderChecksum(const char* header, unsigned char* checksum) {
    crypto_generichash(checksum, kChecksumSize, Bytes(QByteArrayView(header, kChecksumAt)),
                       kChecksumAt, nullptr, 0);
}

// A version-2 header whose version byte was changed to 1 is still followed by its own
// checksum; a real version-1 file has sealed bytes there.
bool IsRelabelledVersion2(const char* header) {
    // The caller must have checked that 116 bytes are there, since the comparison reads the 16
    // after the copied 100.
    char asVersion2[kChecksumAt];
    std::memcpy(asVersion2, header, sizeof asVersion2);
    asVersion2[kVersionAt] = char(kVersion);
    unsigned char checksum[kChecksumSize];
    HeaderChecksum(asVersion2, checksum);
    return sodium_memcmp(checksum, header + kChecksumAt, kChecksumSize) == 0;
}

// The header's length for the version a file states; -1 for a version we do not know.
qsizetype HeaderSizeOf(QByteArrayView file) {
    // Index 8 is read next, so at least 9 bytes are needed.
    if (file.size() <= kVersionAt) return -1;
    switch (static_cast<unsigned char>(file[kVersionAt])) {
        case kVersion1:
            return kVersion1HeaderSize;
        case kVersion:
            return kEncryptedHeaderSize;
        default:
            return -1;
    }
}

void WriteHeader(const EncryptedHeader& header, char* out) {
    std::memcpy(out, kMagic, sizeof kMagic);
    out[kVersionAt] = char(kVersion);
    std::memset(out + kVersionAt + 1, 0, 3);
    WriteNumber(out + kOpsAt, header.opsLimit);
    WriteNumber(out + kMemAt, header.memLimit);
    std::memcpy(out + kSaltAt, header.salt.data(), header.salt.size());
    std::memcpy(out + kCheckAt, header.keyCheck.data(), header.keyCheck.size());
    std::memcpy(out + kNonceAt, header.nonce.data(), header.nonce.size());
    // Comes last because it hashes all the fields written above.
    HeaderChecksum(out, reinterpret_cast<unsigned char*>(out + kChecksumAt));
}

// The limits are compared as pairs: if written is {1, 8192}, a header stating 3 and 8192 is
// refused although each number is allowed in its own pair.
bool LimitsAccepted(std::uint64_t ops, std::uint64_t mem, const KeyDerivationCost& written) {
    return (ops == kKeyDerivationOps && mem == kKeyDerivationMemory) ||
           (ops == written.ops && mem == written.memory);
}

}  // namespace

bool HasEncryptedMagic(QByteArrayView fileStart) {
    return fileStart.size() >= qsizetype(sizeof kMagic) &&
           std::memcmp(fileStart.data(), kMagic, sizeof kMagic) == 0;
}

std::optional<EncryptedHeader> ParseEncryptedHeader(QByteArrayView bytes,
                                                    const KeyDerivationCost& written) {
    if (!HasEncryptedMagic(bytes)) return std::nullopt;
    const qsizetype size = HeaderSizeOf(bytes);
    // From here on, the fixed offsets below lie within the bytes given.
    if (size < 0 || bytes.size() < size) return std::nullopt;
    const char* at = bytes.data();
    // Version 1 has no checksum, so a change in these bytes has to be caught here to be found
    // before a key is derived.
    if (at[kVersionAt + 1] || at[kVersionAt + 2] || at[kVersionAt + 3]) return std::nullopt;
    // True for version 2 only (116 > 100). A version-1 header ends where the checksum would start,
    // and is tested for relabelling only if 116 bytes are present.
    if (size > kChecksumAt) {
        unsigned char checksum[kChecksumSize];
        HeaderChecksum(at, checksum);
        if (sodium_memcmp(checksum, at + kChecksumAt, kChecksumSize) != 0) return std::nullopt;
    } else if (bytes.size() >= kEncryptedHeaderSize && IsRelabelledVersion2(at)) {
        return std::nullopt;
    }
    EncryptedHeader header;
    header.size = size;
    // If only the header was passed in, there is no sealed image, and Matches can do no more than
    // compare the key checks.
    header.file = bytes;
    header.opsLimit = ReadNumber(at + kOpsAt);
    header.memLimit = ReadNumber(at + kMemAt);
    if (!LimitsAccepted(header.opsLimit, header.memLimit, written)) return std::nullopt;
    std::memcpy(header.salt.data(), at + kSaltAt, header.salt.size());
    std::memcpy(header.keyCheck.data(), at + kCheckAt, header.keyCheck.size());
    std::memcpy(header.nonce.data(), at + kNonceAt, header.nonce.size());
    return header;
}

DatabaseKey::DatabaseKey() = default;

// key_ is null if its allocation failed, which sodium_free accepts.
DatabaseKey::~DatabaseKey() {
    sodium_free(key_);  // wipes before freeing
}

std::unique_ptr<DatabaseKey> DatabaseKey::ForHeader(const QString& password,
                                                    const EncryptedHeader& header) {
    std::unique_ptr<DatabaseKey> key(new DatabaseKey);
    // Derive uses the salt and limits from here and replaces the key check with the one this
    // password gives, which Matches later compares with the file's.
    key->params_ = header;
    if (!key->Derive(password)) return nullptr;
    return key;
}

std::unique_ptr<DatabaseKey> DatabaseKey::ForNewFile(const QString& password,
                                                     const KeyDerivationCost& cost) {
    std::unique_ptr<DatabaseKey> key(new DatabaseKey);
    key->params_.opsLimit = cost.ops;
    key->params_.memLimit = cost.memory;
    // The salt must be filled before Derive, which mixes it into the key.
    randombytes_buf(key->params_.salt.data(), key->params_.salt.size());
    if (!key->Derive(password)) return nullptr;
    return key;
}

// Runs once per key, after the salt and limits are set. On false the factories return null and the
// half-made key is destroyed.
bool DatabaseKey::Derive(const QString& password) {
    key_ = static_cast<unsigned char*>(sodium_malloc(crypto_kdf_KEYBYTES));
    if (!key_) return false;
    // Composed, "é" typed as one character and as "e" with an accent make the same key,
    // whichever way a keyboard, a terminal or a clipboard sends it.
    QString composed = password.normalized(QString::NormalizationForm_C);
    QByteArray secret = composed.toUtf8();
    WipePassword(composed);
    unsigned char master[crypto_kdf_KEYBYTES];
    // Fails, for example, when the memory limit cannot be allocated.
    const bool derived = crypto_pwhash(master, sizeof master, secret.constData(),
                                       size_t(secret.size()), params_.salt.data(), params_.opsLimit,
                                       size_t(params_.memLimit), crypto_pwhash_ALG_ARGON2ID13) == 0;
    sodium_memzero(secret.data(), size_t(secret.size()));
    if (derived) {
        unsigned char checkKey[crypto_kdf_KEYBYTES];
        crypto_kdf_derive_from_key(key_, crypto_kdf_KEYBYTES, kEncryptionSubkey, kKeyContext,
                                   master);
        crypto_kdf_derive_from_key(checkKey, sizeof checkKey, kCheckSubkey, kKeyContext, master);
        // The key check stands readable in the header, so it is made from a subkey of its own and
        // not from key_.
        crypto_generichash(params_.keyCheck.data(), params_.keyCheck.size(),
                           reinterpret_cast<const unsigned char*>(kCheckText),
                           sizeof kCheckText - 1, checkKey, sizeof checkKey);
        sodium_memzero(checkKey, sizeof checkKey);
    }
    sodium_memzero(master, sizeof master);
    return derived;
}

// Equal key checks settle it at once; otherwise the tag is computed over the whole image, up to
// twice for a version-1 label.
bool DatabaseKey::Matches(const EncryptedHeader& header) const {
    if (sodium_memcmp(params_.keyCheck.data(), header.keyCheck.data(), header.keyCheck.size()) == 0)
        return true;
    // Such a header gets past ParseEncryptedHeader when another byte was changed too, as its
    // checksum then no longer fits.
    const unsigned char stated = header.size == kVersion1HeaderSize ? kVersion1 : kVersion;
    // A header labelled version 1 may be a version-2 one relabelled as well.
    return OpensWithOurKeyCheck(header.file, stated) ||
           (stated == kVersion1 && OpensWithOurKeyCheck(header.file, kVersion));
}

// Whether the file's image was sealed by this key under the header our key would have
// written as that version: the file's header with our key check (and its checksum).
bool DatabaseKey::OpensWithOurKeyCheck(QByteArrayView file, unsigned char version) const {
    const qsizetype size = version == kVersion1  ? kVersion1HeaderSize
                           : version == kVersion ? kEncryptedHeaderSize
                                                 : -1;
    // Keeps sealedSize from going negative: version 2 needs at least 116 + 16 = 132 bytes.
    if (size < 0 || file.size() < size + kSealTagSize) return false;
    QByteArray written = file.first(size).toByteArray();
    written[kVersionAt] = char(version);
    std::memcpy(written.data() + kCheckAt, params_.keyCheck.data(), params_.keyCheck.size());
    // Follows the key check, which the checksum covers.
    if (size > kChecksumAt)
        HeaderChecksum(written.constData(),
                       reinterpret_cast<unsigned char*>(written.data() + kChecksumAt));
    // Only the tag is checked: nothing is decrypted.
    const qsizetype sealedSize = file.size() - size - kSealTagSize;
    return crypto_aead_xchacha20poly1305_ietf_decrypt_detached(
               nullptr, nullptr, Bytes(file) + size, size_t(sealedSize),
               Bytes(file) + size + sealedSize, Bytes(written), size_t(size),
               Bytes(file) + kNonceAt, key_) == 0;
}

// A 4096-byte image gives 116 + 4096 + 16 = 4228 bytes. The output is always version 2, even when
// the key was derived for a version-1 file.
QByteArray DatabaseKey::Seal(const unsigned char* image, std::size_t size) const {
    QByteArray file(kEncryptedHeaderSize + qsizetype(size) + kSealTagSize, Qt::Uninitialized);
    EncryptedHeader header = params_;
    // A fresh nonce for each call, because XChaCha20-Poly1305 must not use one twice under the
    // same key.
    randombytes_buf(header.nonce.data(), header.nonce.size());
    WriteHeader(header, file.data());
    auto* sealed = reinterpret_cast<unsigned char*>(file.data()) + kEncryptedHeaderSize;
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed, nullptr, image, size, Bytes(file),
                                               kEncryptedHeaderSize, nullptr, header.nonce.data(),
                                               key_);
    return file;
}

// The reverse of Seal's sum: 4228 bytes give 4096 and 132 give 0, while 131 or an unknown version
// give -1.
qsizetype DatabaseKey::ImageSize(QByteArrayView file) {
    const qsizetype header = HeaderSizeOf(file);
    const qsizetype size = file.size() - header - kSealTagSize;
    return header >= 0 && size >= 0 ? size : -1;
}

bool DatabaseKey::Unseal(QByteArrayView file, unsigned char* image) const {
    if (ImageSize(file) < 0) return false;
    const qsizetype header = HeaderSizeOf(file);
    // The length passed includes the tag, which follows the sealed image.
    return crypto_aead_xchacha20poly1305_ietf_decrypt(
               image, nullptr, nullptr, Bytes(file) + header, size_t(file.size() - header),
               Bytes(file), size_t(header), Bytes(file) + kNonceAt, key_) == 0;
}

}  // namespace tavlo
