#pragma once

#include <QAnyStringView>
#include <QIcon>
#include <QString>
#include <memory>

#include "model/NodeRole.h"
#include "shell/ui/ShellIconSource.h"

namespace tavlo {

class TNode;

// The icons nodes and links are drawn with: one per role from the program's "ico" folder,
// and for a linked file or address the desktop's own icon for its type where it has one.
class RoleIconList {
  public:
    // Without a source of desktop icons, the desktop's icon theme.
    explicit RoleIconList(const QString& iconFolder,
                          std::unique_ptr<ShellIconSource> desktop = nullptr);

    QIcon Icon(NodeRole role) const;
    // The icon of a node or link of the role and path.
    QIcon IconFor(NodeRole role, QAnyStringView path) const;
    // The icon of the node, by its role and its first link's path.
    QIcon IconOf(const TNode& node) const;

  private:
    QIcon icons_[kNodeRoleCount];
    std::unique_ptr<ShellIconSource> desktop_;
};

// The role's icon file in the "ico" folder of the program folder, such as "ico6_1.svg".
QString RoleIconFileName(NodeRole role);

}  // namespace tavlo
