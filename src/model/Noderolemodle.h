#pragma once

#include <QString>
#include <memory>

#include "model/LinkRecord.h"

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

// The status-bar hint for a node (by its first record) or for a record of the links list.
QString NodeHint(const TNode* node);
QString LinkHint(const LinkRecord* record);

}  // namespace tavlo
