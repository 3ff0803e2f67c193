/*
 * Moves the database copies that earlier saves left in a data folder from the old package password
 * to the new one. Each copy is read whole, decrypted in memory if it is sealed, and written back
 * over itself, sealed or plain. A CopyOutcome carries the result, and its flags decide whether the
 * loop goes on silently, asks the person about removal or adds a warning. All copies share one new
 * key, and a copy that fails does not stop the ones after it.
 */
#include "storage/SetAsideCopies.h"

#include <sodium.h>
#include <QDir>
#include <QFile>
#include <memory>

#include "common/AtomicFile.h"
#include "common/FileContent.h"
#include "common/FolderPath.h"
#include "common/Notice.h"
#include "storage/EncryptedDatabase.h"

namespace tavlo {

namespace {

// Only the start of the name counts, so whatever follows the dash is accepted:
// "~data.MDB.damaged-x" matches, while "Data.mdb" itself and "TData.fam.damaged-x" do not.
bool IsSetAsideDatabaseName(const QString& name) {
    for (const char* database : {"Data.mdb", "~Data.mdb"})
        for (const char* why : {".unmatched-", ".damaged-"})
            if (name.startsWith(QLatin1String(database) + QLatin1String(why), Qt::CaseInsensitive))
                return true;
    return false;
}

// What became of one copy.
struct CopyOutcome {
    // Also true when nothing had to be written, as for a plain copy under an empty new password.
    bool done = false;
    bool clear = false;  // still readable without a password
    QString cause;
};

// ReadImage returns this as well, where it means only that the image is filled and the copy can be
// worked on.
CopyOutcome Rekeyed() {
    return {true, false, {}};
}

CopyOutcome Failed(const QString& cause, bool clear) {
    return {false, clear, cause};
}

// The copy's image, decrypted with the old password when it is sealed.
CopyOutcome ReadImage(const QString& path, const QString& oldPassword, QByteArray& image,
                      bool& sealed, const StorageOptions& options) {
    Outcome<QByteArray> read = ReadWholeFile(path);
    // A file that cannot be read counts as clear, since nothing showed it to be sealed. With a new
    // password set, the person is therefore asked about it.
    if (!read) return Failed(read.Why().Text(), true);
    image = std::move(read).Value();
    sealed = HasEncryptedMagic(image);
    if (!sealed) return Rekeyed();
    // Keeps the sealed bytes, so that image can be emptied and reused for the decrypted output.
    const QByteArray file = image;
    image.clear();
    const std::optional<EncryptedHeader> header = ParseEncryptedHeader(file, options.keyDerivation);
    const qsizetype size = DatabaseKey::ImageSize(file);
    // From here on the copy is known to be sealed, so failures pass clear as false and lead to a
    // warning, not to an offer of removal.
    if (!header || size < 0) return Failed(QStringLiteral("%1 is damaged").arg(path), false);
    const std::unique_ptr<DatabaseKey> key =
        oldPassword.isEmpty() ? nullptr : DatabaseKey::ForHeader(oldPassword, *header);
    // Checking the key against the header first tells a wrong password apart from changed
    // contents, which only Unseal finds. An empty old password yields no key and ends here too.
    if (!key || !key->Matches(*header))
        return Failed(QStringLiteral("%1 does not open with the old password").arg(path), false);
    image.resize(size);
    if (!key->Unseal(file, reinterpret_cast<unsigned char*>(image.data())))
        return Failed(QStringLiteral("%1 was changed or damaged").arg(path), false);
    return Rekeyed();
}

// Gives one copy the new key (none: plain). The new key is derived once, when the first
// copy needs it.
CopyOutcome Rekey(const QString& path, const QString& oldPassword, const QString& newPassword,
                  std::unique_ptr<DatabaseKey>& newKey, const StorageOptions& options) {
    QByteArray image;
    bool sealed = false;
    CopyOutcome read = ReadImage(path, oldPassword, image, sealed, options);
    // A plain copy under an empty new password is already as it should be, so its file is not
    // touched.
    if (!read.done || (!sealed && newPassword.isEmpty())) return read;
    // If the derivation yields no key, newKey stays null and the next copy tries again.
    if (!newPassword.isEmpty() && !newKey)
        newKey = DatabaseKey::ForNewFile(newPassword, options.keyDerivation);
    // This failure stands only when a new password was given but no key came of it. With an empty
    // new password newKey stays null and the image is written plain.
    Done written = Failure{QStringLiteral("Not enough memory for the key")};
    if (newPassword.isEmpty() || newKey)
        written = WriteFileAtomically(
            path,
            newKey ? newKey->Seal(reinterpret_cast<const unsigned char*>(image.constData()),
                                  size_t(image.size()))
                   : image,
            FileMode{{}, !newPassword.isEmpty()}, options.faults);
    // Wipes the decrypted bytes whether or not the write succeeded.
    if (sealed) sodium_memzero(image.data(), size_t(image.size()));
    // After a failed write the copy is judged by the state it was read in: one that was plain is
    // still clear, one that was sealed is not.
    return written ? Rekeyed() : Failed(written.Why().Text(), !sealed);
}

// A copy left readable without a password goes only when the person says so.
void OfferRemoval(const QString& path, const QString& cause, PersonInterface& person,
                  Notices& told) {
    const QString question =
        QStringLiteral(
            "%1 was set aside by an earlier save and may hold that save's links without a "
            "password. It could not be encrypted:\n%2\nRemove it?")
            .arg(path, cause);
    // No is the default, and every answer but Yes keeps the file.
    if (person.Ask(question, PersonInterface::Icon::Question,
                   PersonInterface::Yes | PersonInterface::No,
                   PersonInterface::No) != PersonInterface::Yes) {
        told.push_back({PersonInterface::Icon::Warning,
                        QStringLiteral("%1 is kept without a password.").arg(path)});
        return;
    }
    QFile copy(path);
    if (!copy.remove())
        told.push_back(
            {PersonInterface::Icon::Error,
             QStringLiteral("%1 could not be removed:\n%2").arg(path, copy.errorString())});
}

}  // namespace

QStringList SetAsideDatabaseCopies(const QString& dataFolder) {
    QStringList copies;
    // Hidden and system files are listed too, so such a copy is not missed; symbolic links are
    // left out.
    const QStringList names =
        QDir(dataFolder)
            .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : names)
        if (IsSetAsideDatabaseName(name)) copies << JoinPath(dataFolder, name);
    return copies;
}

Notices RekeySetAsideCopies(const QString& dataFolder, const QString& oldPassword,
                            const QString& newPassword, PersonInterface& person,
                            const StorageOptions& options) {
    Notices told;
    std::unique_ptr<DatabaseKey> newKey;
    for (const QString& copy : SetAsideDatabaseCopies(dataFolder)) {
        // For example, with a new password set, a plain copy whose write fails comes back clear
        // and is offered for removal, while one sealed under some other password is only named in
        // a warning.
        const CopyOutcome outcome = Rekey(copy, oldPassword, newPassword, newKey, options);
        // Without a new password the package is readable anyway.
        if (outcome.done || (outcome.clear && newPassword.isEmpty())) continue;
        if (outcome.clear)
            OfferRemoval(copy, outcome.cause, person, told);
        else
            told.push_back({PersonInterface::Icon::Warning,
                            QStringLiteral("%1 was set aside by an earlier save and keeps the "
                                           "password it had:\n%2")
                                .arg(copy, outcome.cause)});
    }
    return told;
}

}  // namespace tavlo
