#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QVector>

#include "model/ShellIconSource.h"

namespace tavlo {

// The image list of the tree: the eight role icons from the program's "ico" folder,
// then the desktop's icons for linked files, one per file type. Icons are looked up by
// the path's suffix so that loading a million links asks the desktop only once per type.
class RoleIconList : public ShellIconSource {
  public:
    explicit RoleIconList(const QString& iconFolder);

    QIcon Icon(int imageIndex) const;
    int IconIndexFor(const QString& path) override;

  private:
    QVector<QIcon> icons_;
    QHash<QString, int> bySuffix_;
    QMimeDatabase mimes_;
    QFileIconProvider provider_;
};

}  // namespace tavlo
