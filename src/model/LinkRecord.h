#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "model/NodeRef.h"

namespace tavlo {

// The link kinds a record's FileDepositary may hold. Compared exactly.
namespace LinkKind {
inline const QString LocalOrLan = QStringLiteral("Local OR LAN");
inline const QString Mail = QStringLiteral("MAIL");
inline const QString Ftp = QStringLiteral("FTP");
inline const QString Hyperlink = QStringLiteral("Hyperlink");
inline const QString DataPackage = QStringLiteral("DataPackage");
inline const QString RecycleStation = QStringLiteral("Recycle Station");
inline const QString BookMark = QStringLiteral("Book Mark");
// Returns the shared constant equal to kind, so a million records share a few strings.
QString Interned(const QString& kind);
}  // namespace LinkKind

// One link of a node. Initialised members let a record be written with the fields it
// needs only.
struct LinkRecord {
    QString FileDepositary{};   // the link kind
    QString FPlaceName{};       // the link path
    QString FileDescription{};  // free text
    NodeRef LinkedNode{};       // for "Hyperlink" records: the node the path names, once looked up
};

// The ordered links of one node. Record 0 is the node's own link. A node hands its list
// out for reading only: its links change through TNodeTree, which tells the views.
class LinkList {
  public:
    int Count() const { return static_cast<int>(records_.size()); }
    bool IsEmpty() const { return records_.empty(); }
    const LinkRecord* At(int index) const { return &records_[static_cast<size_t>(index)]; }
    LinkRecord* At(int index) { return &records_[static_cast<size_t>(index)]; }
    const LinkRecord* First() const { return records_.empty() ? nullptr : &records_.front(); }
    // Appends the record; the reference holds until the list changes again.
    LinkRecord& Add(LinkRecord record = {}) { return records_.emplace_back(std::move(record)); }
    void Insert(int index, LinkRecord record) {
        records_.insert(records_.begin() + index, std::move(record));
    }
    void Remove(int index) { records_.erase(records_.begin() + index); }
    void Reserve(int count) { records_.reserve(static_cast<size_t>(count)); }

  private:
    std::vector<LinkRecord> records_;
};

// Nodes share a list only under copy-on-write: the export and import wizard's trees read
// the main tree's lists, and a subtree copied for a node about to be removed takes its
// lists along. Whichever node changes a shared list first gets a copy of its own.
using LinkListPtr = std::shared_ptr<LinkList>;

// A list of copies of the records; only a "Hyperlink" record keeps the node it names.
LinkList CopyOfRecords(const LinkList& from);
// One empty list for every node given an empty list of its own by a copy: a copied
// subtree holds as many as its categories. Being shared, it is copied before it changes.
const LinkListPtr& SharedEmptyList();

}  // namespace tavlo
