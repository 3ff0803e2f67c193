/*
 * Builds real files, folders and linked nodes in a scene's temporary folder, and describes what
 * stands on disk so that tests can compare it as text. Trouble while setting up is recorded as a
 * test failure, while the reading functions give back a marker text or an empty value. The folder
 * descriptions share one sorted walk and judge each entry by itself, not by what a link leads to.
 */
#include "exchange/ExchangeTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "model/LinkRecord.h"
#include "model/NodePaths.h"
#include "support/TreeFixture.h"

namespace tavlo::test {

ExchangeScene::ExchangeScene() {
    package.StartNew();
}

// EXPECT rather than ASSERT, which cannot be used in a function that returns a value; the path
// comes back even after a failure. A file already there is emptied first.
QString ExchangeScene::WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = Path(name);
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

QString ExchangeScene::MakeFolder(const QString& name) {
    EXPECT_TRUE(QDir().mkpath(Path(name)));
    return Path(name);
}

TNode* ExchangeScene::AddLinked(const QString& parentPath, const QString& name,
                                const QString& path) {
    TNodeTree& tree = package.Tree();
    // A parent path that finds no node gives the same null as an empty one.
    TNode* parent = parentPath.isEmpty() ? nullptr : FindNodeByPath(parentPath, tree);
    TNode* node = tree.Insert(parent, -1, name);
    if (!path.isEmpty()) AddLink(node, LinkKind::LocalOrLan, path);
    tree.SortAll();
    return node;
}

void ExchangeScene::SaveOpenPackage() {
    Notices told;
    ASSERT_TRUE(package.Save(
        MakeFolder("pkg"), [](const QString&) { return false; }, told));
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QString LoadedTree(const QString& folder, const QString& password) {
    OpenPackage loaded;
    if (loaded.Load(folder, password).Failed()) return QStringLiteral("load failed");
    return DescribeTreeWithLinks(loaded.Tree());
}

QByteArray Pattern(qsizetype length, char seed) {
    QByteArray bytes(length, Qt::Uninitialized);
    // The remainder is taken before the seed is added, so the bytes repeat every 251 offsets. As
    // 251 is no divisor of a power of two, a chunk put 1 MiB off shows: offset 0 holds seed,
    // offset 1048576 holds seed + 149.
    for (qsizetype i = 0; i < length; ++i) bytes[i] = static_cast<char>(seed + i % 251);
    return bytes;
}

namespace {

// Every entry under folder, links listed but not entered.
QStringList EntriesUnder(const QString& folder) {
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) paths << it.next();
    // The iterator promises no order; sorting lets equal folders give equal texts.
    paths.sort();
    return paths;
}

bool IsRegularFile(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

QString LinkTarget(const QString& path) {
    char raw[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), raw, sizeof raw);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(raw, length));
}

QString EntriesState(const QString& folder) {
    QStringList lines;
    for (const QString& path : EntriesUnder(folder)) {
        const QString name = QDir(folder).relativeFilePath(path);
        const QString target = LinkTarget(path);
        // Links are told apart first, since lstat reports them as not regular and the next branch
        // would list them as folders.
        if (!target.isEmpty())
            lines << name + " -> " + target;
        else if (!IsRegularFile(path))
            lines << name + "/";
        else
            lines << name + " " +
                         QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha1).toHex();
    }
    return lines.join(u'\n');
}

QStringList RegularFilesHolding(const QString& folder, const QByteArray& bytes) {
    QStringList holding;
    // The kind is checked before reading, because ReadAll would follow a link. Empty bytes match
    // every regular file.
    for (const QString& path : EntriesUnder(folder))
        if (IsRegularFile(path) && ReadAll(path).contains(bytes)) holding << path;
    return holding;
}

const char* PendingFileWayName(PendingFileLimit limit) {
    switch (limit) {
        case PendingFileLimit::None:
            return "Unnamed";
        case PendingFileLimit::NoLinkFromDescriptor:
            return "UnnamedLinkedThroughProc";
        case PendingFileLimit::NoUnnamedFiles:
            break;
    }
    return "Named";
}

}  // namespace tavlo::test
