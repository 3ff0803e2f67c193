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

// One link of a node.
struct LinkRecord {
    QString FileDepositary;   // the link kind
    QString FPlaceName;       // the link path
    QString FileDescription;  // free text
    NodeRef LinkedNode;       // for "Hyperlink" records: the node the path names, once looked up
};

// The ordered links of one node. Record 0 is the node's own link.
class LinkList {
  public:
    int Count() const { return static_cast<int>(records_.size()); }
    bool IsEmpty() const { return records_.empty(); }
    LinkRecord* At(int index) const { return records_[static_cast<size_t>(index)].get(); }
    LinkRecord* First() const { return records_.empty() ? nullptr : records_.front().get(); }
    LinkRecord* Add() { return records_.emplace_back(std::make_unique<LinkRecord>()).get(); }
    LinkRecord* Insert(int index);
    void Remove(int index) { records_.erase(records_.begin() + index); }
    void Clear() { records_.clear(); }
    void Reserve(int count) { records_.reserve(static_cast<size_t>(count)); }

  private:
    std::vector<std::unique_ptr<LinkRecord>> records_;
};

// A node's list is shared only by the export and import wizard's preview trees, which
// read it while the main tree owns it; everywhere else one node holds it at a time.
using LinkListPtr = std::shared_ptr<LinkList>;

}  // namespace tavlo
