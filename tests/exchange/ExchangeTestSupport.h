#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "exchange/PendingFile.h"
#include "packages/OpenPackage.h"
#include "support/ProgramFolderFixture.h"
#include "support/ScriptedPerson.h"

namespace tavlo::test {

// A temporary folder with files to link to and an open package saved in its "pkg"
// folder, for exporting and importing for real; the packages written start from the
// template database of a program folder of the scene's own.
class ExchangeScene {
  public:
    ExchangeScene();

    // <root>/name
    QString Path(const QString& name) const { return root_.path() + "/" + name; }
    // Writes the file, making its folders; returns its path.
    QString WriteFile(const QString& name, const QByteArray& bytes);
    QString MakeFolder(const QString& name);
    // A node with one local link under the parent path ("" for the top level).
    TNode* AddLinked(const QString& parentPath, const QString& name, const QString& path);
    // Saves the open package into <root>/pkg (with the password, when set first).
    void SaveOpenPackage();

    OpenPackage package;
    ScriptedPerson person;

  private:
    TemporaryProgramFolder program_{TemporaryProgramFolder::Holding::TemplateDatabase};
    QTemporaryDir root_;
};

QByteArray ReadAll(const QString& path);
// A package folder's tree with links, as DescribeTreeWithLinks gives it, after a load with
// the password; "load failed" when it cannot be loaded.
QString LoadedTree(const QString& folder, const QString& password = {});
// Bytes of a given length that differ from one offset to the next.
QByteArray Pattern(qsizetype length, char seed = 'a');

// Every entry under a folder, symbolic links not followed, one per line: "name/" for a
// folder, "name -> where" for a link, "name <hash>" for anything else. Two equal states
// mean nothing was written there.
QString EntriesState(const QString& folder);
// The regular files under a folder, links not followed, whose content holds bytes.
QStringList RegularFilesHolding(const QString& folder, const QByteArray& bytes);
// Where the symbolic link at path points, as it is written; empty when it is none.
QString LinkTarget(const QString& path);

// Every way a pending file is made: unnamed and linked in from its descriptor or through
// /proc, or named and renamed.
inline constexpr PendingFileLimit kEveryPendingFileWay[] = {PendingFileLimit::None,
                                                            PendingFileLimit::NoLinkFromDescriptor,
                                                            PendingFileLimit::NoUnnamedFiles};
// The way's name, fit to name a test.
const char* PendingFileWayName(PendingFileLimit limit);

}  // namespace tavlo::test
