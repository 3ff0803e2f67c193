#pragma once

#include <QAnyStringView>
#include <QString>

namespace tavlo {

// The desktop's own icon for a linked file or address. The GUI installs one that fills
// the image list after the eight role icons; the core and the tests run without one.
class ShellIconSource {
  public:
    virtual ~ShellIconSource() = default;
    // An image index of 0 or more, or -1 when the desktop has no icon for the path.
    virtual int IconIndexFor(const QString& path) = 0;
};

// Installs the program-wide source (not owned; null removes it). Returns the previous one.
ShellIconSource* SetShellIconSource(ShellIconSource* source);
// The installed source's index for the path, trimmed; -1 without a source.
int ShellIconIndexFor(QAnyStringView path);

}  // namespace tavlo
