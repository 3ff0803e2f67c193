/*
 * Remembers a package's file stamp and a sentence on what its load missed, and turns both into
 * questions before a save replaces the package. WatchLoad has to run before the load, because it
 * wraps the backup question and notes the answers that Loaded then reads. Matches and Saved renew
 * the stamp later, and MaySave compares it with one taken afresh.
 */
#include "packages/SaveInPlaceGuard.h"

#include "storage/PackagePath.h"

namespace tavlo {

void SaveInPlaceGuard::WatchLoad(TQvLoadData::Options& options) {
    outlineFault_.clear();
    backupsDeclined_ = false;
    // With no callback to wrap, backupsDeclined_ stays false, and Loaded takes the causes of a
    // failure from the notices instead.
    if (!options.resumeBackup) return;
    // The caller's callback is moved into the lambda before the assignment replaces it. The lambda
    // also holds this, so the guard must stay alive and in place for as long as the options may be
    // called.
    options.resumeBackup = [this, ask = std::move(options.resumeBackup)](const QString& question) {
        // The question's first line is its own text; the cause stands under it.
        if (outlineFault_.isEmpty()) outlineFault_ = question.section(u'\n', 1).trimmed();
        const bool agreed = ask(question);
        // One refusal is enough: agreeing to a later question does not clear it.
        backupsDeclined_ = backupsDeclined_ || !agreed;
        return agreed;
    };
}

void SaveInPlaceGuard::Loaded(bool failed, const Notices& told, PackageFileStamp stamp) {
    known_ = std::move(stamp);
    notLoaded_.clear();
    if (!failed) return;
    // A refusal counts only after a failed load; the text then names the fault noted by the
    // wrapper rather than the notices.
    if (backupsDeclined_) {
        notLoaded_ = QStringLiteral(
                         "TData.fam could not be read (%1), so only the nodes before "
                         "that fault are shown, and none of the links of Data.mdb.")
                         .arg(outlineFault_);
        return;
    }
    QStringList causes;
    // Only the first line of each notice is used: "A\nmore" and "B" become "A; B" in the question.
    for (const Notice& notice : told) causes << notice.text.section(u'\n', 0, 0);
    notLoaded_ = QStringLiteral(
                     "neither its files nor their backups could be read in full "
                     "(%1), so nodes or links are missing.")
                     .arg(causes.isEmpty() ? QStringLiteral("no cause given")
                                           : causes.join(QStringLiteral("; ")));
}

// Renews the stamp alone. After a partial load notLoaded_ stays set, so MaySave still asks its
// second question until Saved or a complete load clears it.
void SaveInPlaceGuard::Matches(const QString& folder) {
    known_ = PackageFileStamp::Of(folder);
}

void SaveInPlaceGuard::Saved(const QString& folder) {
    Matches(folder);
    notLoaded_.clear();
}

bool SaveInPlaceGuard::Unchanged(const QString& folder) const {
    return PackageFileStamp::Of(folder) == known_;
}

bool SaveInPlaceGuard::MaySave(const QString& folder, const PackageDecision& agree) const {
    const QString dataFolder = PackageDataFolder(folder);
    // No one to ask is no agreement.
    const auto agrees = [&agree](const QString& question) { return agree && agree(question); };
    // One save can raise both questions: a no to this one ends it at once, while a yes still leads
    // on to the question about parts left out.
    if (!Unchanged(folder) &&
        !agrees(QStringLiteral("The package in %1 has been changed by another program since "
                               "Tavlo read it.\nReplace the other program's change with "
                               "what this window shows?")
                    .arg(dataFolder)))
        return false;
    return !LeftOut() ||
           agrees(QStringLiteral("The package in %1 was not loaded completely: %2\nSave what this "
                                 "window shows? The files that could not be loaded are kept aside "
                                 "as \"<name>.damaged-<date>-<time>\", and the backups ~TData.fam "
                                 "and ~Data.mdb stay as they are.")
                      .arg(dataFolder, notLoaded_));
}

}  // namespace tavlo
