#pragma once

#include <QAnyStringView>
#include <QString>
#include <memory>

#include "model/LinkRecord.h"
#include "model/RoleIcon.h"

namespace tavlo {

class TNode;

// What a node is follows from its first link: the role answers whether that link can be
// run. A role judges one record, which may be absent.
class TNodeRoleModle {
  public:
    explicit TNodeRoleModle(const LinkRecord* record) : record_(record) {}
    virtual ~TNodeRoleModle() = default;
    TNodeRoleModle(const TNodeRoleModle&) = delete;
    TNodeRoleModle& operator=(const TNodeRoleModle&) = delete;

    virtual bool CanRun() const { return false; }

  protected:
    const LinkRecord* Record() const { return record_; }

  private:
    const LinkRecord* record_;
};

// A file, folder or address the desktop opens.
class TLocalNode : public TNodeRoleModle {
  public:
    using TNodeRoleModle::TNodeRoleModle;
    bool CanRun() const override;
};

// A link to another node of the same tree.
class THyperlinkNode : public TNodeRoleModle {
  public:
    using TNodeRoleModle::TNodeRoleModle;
    bool CanRun() const override;
};

// A link to another data package.
class TDataPackageNode : public TNodeRoleModle {
  public:
    using TNodeRoleModle::TNodeRoleModle;
    bool CanRun() const override;
};

class TBookMarkNode : public TNodeRoleModle {
  public:
    using TNodeRoleModle::TNodeRoleModle;
};

class TRecyclebinNode : public TNodeRoleModle {
  public:
    using TNodeRoleModle::TNodeRoleModle;
};

// The role of a record by its kind; none for "MAIL", "FTP", an empty or an unknown
// kind. No record gives a local role that cannot run.
std::unique_ptr<TNodeRoleModle> MakeRole(const LinkRecord* record);
// Whether Run applies to a tree node (by its first record) or to the selected record of
// the links list (none: nothing selected). A kind without a role cannot run.
bool CanRunNode(const TNode* node);
bool CanRunLink(const LinkRecord* record);

// Role codes that pick a node's icon.
enum RoleCodeValue {
    kLinkRoleCode = 0,  // every kind not named below, and nodes without links
    kRecycleBinRoleCode = 1,
    kBookmarkRoleCode = 2,
    kDataPackageRoleCode = 3,
    kHyperlinkRoleCode = 4,
};
int RoleCode(const QString& kind);

// The status-bar hint for a node (by its first record) or for a record of the links list.
QString NodeHint(const TNode* node);
QString LinkHint(const LinkRecord* record);

// The image index for a role code and path. Full applies to the recycle bin: whether it
// holds nodes.
int RoleIconIndexFor(QAnyStringView path, int roleCode, bool full);
// Gives the node the image index of its role and clears its check mark.
void SetNodeIcon(TNode* node, QAnyStringView path, int roleCode, bool full);
// Sets the node's icon from its first record; a recycle bin shows full when it has children.
void RefreshNodeIcon(TNode* node);
// The image index of an item of the links list. The recycle bin and bookmark codes
// leave the item's current index as it is.
int LinkItemIconIndex(const QString& path, int roleCode, int currentIndex);

}  // namespace tavlo
