#pragma once

#include <QString>

namespace tavlo {

// The display names of journal entries. Replay picks its routine by the name, so the
// names of top-level kinds are all different.
namespace UndoKind {
inline const QString Cut = QStringLiteral("Cut");
inline const QString DeleteNode = QStringLiteral("Delete Node");
inline const QString EmptyRecycleBin = QStringLiteral("Empty Recycle bin");
inline const QString Paste = QStringLiteral("Paste");
inline const QString AddRootNode = QStringLiteral("Add Root Node");
inline const QString AddChildNode = QStringLiteral("Add Child Node");
inline const QString AddHyperlinkNode = QStringLiteral("Add Hyper-Link Node");
inline const QString DropFilesOnTree = QStringLiteral("Drag and drop File To Tree View");
inline const QString AddNode = QStringLiteral("Add Node");  // a sub-entry of a tree drop
inline const QString ChangeProperty = QStringLiteral("Change Property of Node");
inline const QString ReplaceLinkPath = QStringLiteral("Replace Link Path");
inline const QString ReplaceAllLinkPaths = QStringLiteral("Replace All Link Path");
inline const QString DropFilesOnList = QStringLiteral("Drag and drop File To List View");
inline const QString AddHyperlinkToList = QStringLiteral("Add Hyper-Link To List View");
inline const QString DeleteLinkRecord = QStringLiteral("Delete Relative Link record");
inline const QString Rename = QStringLiteral("Rename");
inline const QString Drag = QStringLiteral("Drag");
inline const QString Move = QStringLiteral("Move");
inline const QString MoveToRecycleBin = QStringLiteral("Move To Recycle bin");
}  // namespace UndoKind

// Recordings of capped kinds first trim the journal to this many entries.
constexpr int kUndoLimit = 200;

}  // namespace tavlo
