#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QString>

namespace tavlo {

// The desktop's own icon for a linked file or address.
class ShellIconSource {
  public:
    virtual ~ShellIconSource() = default;
    // A null icon when the desktop has none of its own for the path.
    virtual QIcon IconFor(const QString& path) = 0;
};

// The icon of the path's file type in the desktop's icon theme. Looked up by the path's
// suffix, so a tree of a million links asks the desktop only once per type.
class MimeIconSource : public ShellIconSource {
  public:
    QIcon IconFor(const QString& path) override;

  private:
    QHash<QString, QIcon> bySuffix_;
    QMimeDatabase mimes_;
    QFileIconProvider provider_;
};

}  // namespace tavlo
