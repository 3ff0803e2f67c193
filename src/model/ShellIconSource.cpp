/*
 * Holds one program-wide icon source and passes trimmed paths to it, answering -1 while none is
 * installed.
 */
#include "model/ShellIconSource.h"

namespace tavlo {

namespace {
// Not owned, so a source has to be replaced here before it is destroyed.
ShellIconSource* currentSource = nullptr;
}  // namespace

ShellIconSource* SetShellIconSource(ShellIconSource* source) {
    ShellIconSource* previous = currentSource;
    currentSource = source;
    return previous;
}

int ShellIconIndexFor(QAnyStringView path) {
    return currentSource ? currentSource->IconIndexFor(path.toString().trimmed()) : -1;
}

}  // namespace tavlo
