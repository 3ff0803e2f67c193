#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/AtomicFile.h"
#include "common/NewestFirst.h"
#include "common/Outcome.h"
#include "model/NodeRef.h"

namespace tavlo {

class TNodeTree;

// One entry of the run history.
struct struNodeItem {
    NodeRef Node;       // the node whose link was run; empty once that node is gone
    int LinkIndex = 0;  // position of the link in the node's LinkList
    QString Caption;    // the link path that was run
    bool Valid = true;  // false once the package of the node has been closed

    // Whether stepping may stop here: valid, and its node still in the main tree. A node
    // that was cut or deleted may live on in the clipboard or the undo journal, where a
    // weak reference still reaches it but nothing may select it.
    bool Reachable(const TNodeTree& mainTree) const;
};

// Node entries, newest first, each (node, link position) once, at most capacity.
class TSinglenessList {
  public:
    explicit TSinglenessList(int capacity) : capacity_(capacity) {}

    // Adds the entry at the front; nothing for no node. CurrentIndex stays.
    void Add(TNode* node, int linkIndex, const QString& caption);
    // Moves towards older (or newer) entries until one is reachable in the main tree or
    // the list ends.
    void StepOlder(const TNodeTree& mainTree);
    void StepNewer(const TNodeTree& mainTree);
    void InvalidateAll();

    int Count() const { return static_cast<int>(items_.size()); }
    const struNodeItem& Item(int index) const { return items_[index]; }
    int CurrentIndex() const { return currentIndex_; }
    void SetCurrentIndex(int index) { currentIndex_ = index; }
    int Capacity() const { return capacity_; }

  private:
    QList<struNodeItem> items_;
    int capacity_;
    int currentIndex_ = 0;
};

// Texts, newest first, each once (letter case counts), at most capacity, kept in a
// file one per line.
class TSinglenessStringList {
  public:
    TSinglenessStringList(int capacity, const QString& fileName)
        : capacity_(capacity), fileName_(fileName) {}

    using Same = std::function<bool(const QString&, const QString&)>;

    // Adds the text at the front; nothing for an empty text or "0". Every later item that
    // is the same (an equal text, unless same says otherwise) goes.
    void Add(const QString& text, const Same& same = {});
    // Writes every item to the file atomically; on failure the old file stays.
    Done Save(const FileFaults& faults = {}) const;
    // When the file exists, its lines become the items; a file that cannot be read is
    // deleted so that the next start begins afresh.
    void Load();

    int Count() const { return static_cast<int>(items_.size()); }
    const QString& Item(int index) const { return items_[index]; }
    const QStringList& Items() const { return items_; }
    const QString& FileName() const { return fileName_; }

  private:
    QStringList items_;
    int capacity_;
    QString fileName_;
};

}  // namespace tavlo
