#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace tavlo::test {

// What may stand where a package expects a regular file.
enum class SpecialKind { Fifo, LinkToZero, LinkToNull, Folder, DanglingLink };

inline constexpr SpecialKind kSpecialKinds[] = {SpecialKind::Fifo, SpecialKind::LinkToZero,
                                                SpecialKind::LinkToNull, SpecialKind::Folder,
                                                SpecialKind::DanglingLink};

const char* KindName(SpecialKind kind);

// Replaces whatever is at path by an entry of that kind.
void MakeSpecial(const QString& path, SpecialKind kind);

// Replaces whatever is at path by a symbolic link to target.
void MakeLink(const QString& path, const QString& target);

// A file of that size whose bytes cost no disk (truncate), after the given start.
void MakeSparseFile(const QString& path, qint64 size, const QByteArray& start = {});

// Runs work in a child process, so that code that hangs on a FIFO or floods memory from
// a device fails the test instead of stalling or sinking the suite. The text work
// returned, or none when it did not end within the time or died.
std::optional<QString> InChildProcess(const std::function<QString()>& work, int seconds = 30);

}  // namespace tavlo::test
