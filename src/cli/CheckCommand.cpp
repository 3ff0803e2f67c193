#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <memory>

#include "cli/Commands.h"
#include "common/Notice.h"
#include "model/LinkPath.h"
#include "model/NodeTree.h"
#include "storage/DataTableReader.h"
#include "storage/Outline.h"
#include "storage/PackagePath.h"

namespace tavlo::cli {

namespace {

// What check finds: one line per problem.
class Findings {
  public:
    void Add(const QString& problem) { lines_ << problem; }
    bool Any() const { return !lines_.isEmpty(); }
    void Print() const {
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        for (const QString& line : lines_) out << line << "\n";
        if (lines_.isEmpty()) out << "No problems found.\n";
    }

  private:
    QStringList lines_;
};

// Every save in place backs up both files, and a package saved only once has no backups
// yet: only one backup without the other is a problem.
void CheckBackups(const QString& dataFolder, Findings& findings) {
    const QLatin1String names[] = {QLatin1String("~Data.mdb"), QLatin1String("~TData.fam")};
    const bool present[] = {!FindFileNoCase(dataFolder, names[0]).isEmpty(),
                            !FindFileNoCase(dataFolder, names[1]).isEmpty()};
    if (present[0] == present[1]) return;
    findings.Add(QStringLiteral("Missing backup: %1").arg(present[0] ? names[1] : names[0]));
}

// What the rows of table Data show.
struct RowTally {
    long long beyond = 0, recycleBins = 0, bookmarks = 0, broken = 0;
    QStringList brokenLinks;  // the first few
};

// Reads the rows and reports those no node takes, duplicated special nodes and local
// links to files that are not there. nodeCount is -1 when the outline could not be
// read: no row can then be said to lie beyond it.
void CheckRows(const QString& dataFolder, const QString& password, int nodeCount,
               Findings& findings) {
    auto connection = std::make_shared<TQvConnection>();
    // Checking writes nothing: a journal an interrupted write left is reported, not
    // rolled back.
    if (!connection->OpenReadOnly(FindFileNoCase(dataFolder, QStringLiteral("Data.mdb")),
                                  password)) {
        findings.Add(QStringLiteral("Data.mdb cannot be read: %1").arg(connection->ErrorText()));
        return;
    }
    TQvDataTableReader reader(connection);
    if (!reader.Open()) {
        findings.Add(QStringLiteral("Table Data cannot be read: %1").arg(reader.ErrorText()));
        return;
    }
    RowTally tally;
    DataRow row;
    for (;;) {
        if (!reader.Next(row)) {
            if (!reader.NeedsSorting()) break;
            // Rows not stored in key order: count them all again, read sorted.
            tally = RowTally();
            if (!reader.RestartSorted()) break;
            continue;
        }
        if (row.NodeAbsoluteIndex < 0 || (nodeCount >= 0 && row.NodeAbsoluteIndex >= nodeCount)) {
            ++tally.beyond;
            continue;
        }
        if (row.FileIndex == 0 && row.FileDepositary == LinkKind::RecycleStation)
            ++tally.recycleBins;
        if (row.FileIndex == 0 && row.FileDepositary == LinkKind::BookMark) ++tally.bookmarks;
        if (row.FileDepositary == LinkKind::LocalOrLan && IsBrokenPath(row.FPlaceName.toString()) &&
            tally.broken++ < 20)
            tally.brokenLinks << QStringLiteral("Link to a missing file: node %1: %2")
                                     .arg(row.NodeAbsoluteIndex)
                                     .arg(row.FPlaceName.toString());
    }
    for (const QString& line : tally.brokenLinks) findings.Add(line);
    if (reader.Failed())
        findings.Add(QStringLiteral("Table Data cannot be read: %1").arg(reader.ErrorText()));
    if (tally.broken > 20)
        findings.Add(QStringLiteral("... %1 links to missing files in all").arg(tally.broken));
    if (tally.beyond)
        findings.Add(QStringLiteral("%1 rows belong to no node of the outline").arg(tally.beyond));
    if (tally.recycleBins > 1)
        findings.Add(QStringLiteral("%1 recycle bin nodes").arg(tally.recycleBins));
    if (tally.bookmarks > 1) findings.Add(QStringLiteral("%1 bookmark nodes").arg(tally.bookmarks));
}

}  // namespace

int Check(const Arguments& args, PersonInterface& person) {
    const Outcome<QString> checked = CheckPackagePath(args.folder, QString());
    if (!checked) {
        TellWhy(person, checked.Why());
        return kFailed;
    }
    const QString folder = *checked;
    const QString dataFolder = PackageDataFolder(folder);
    Findings findings;
    TNodeTree tree;
    const Done outline =
        ReadOutlineFile(FindFileNoCase(dataFolder, QStringLiteral("TData.fam")), tree);
    if (!outline) findings.Add(QStringLiteral("Outline unreadable: %1").arg(outline.Why().Text()));
    CheckRows(dataFolder, args.password, outline ? tree.Count() : -1, findings);
    CheckBackups(dataFolder, findings);
    findings.Print();
    return findings.Any() ? kFailed : kOk;
}

}  // namespace tavlo::cli
