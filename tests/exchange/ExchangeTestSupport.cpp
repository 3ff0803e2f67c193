#include "exchange/ExchangeTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/LinkRecord.h"
#include "model/TreeUtilities.h"
#include "support/TreeFixture.h"

namespace tavlo::test {

ExchangeScene::ExchangeScene() {
    package.StartNew();
}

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
    for (qsizetype i = 0; i < length; ++i) bytes[i] = static_cast<char>(seed + i % 251);
    return bytes;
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
