/*
 * Takes a password from the next input line.
 */
#include "cli/PasswordLine.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace tavlo::cli {

QString ReadPasswordLine() {
    std::string line;
    std::getline(std::cin, line);
    // getline has dropped the LF; for "ab" plus CR the length is 2.
    const size_t length = !line.empty() && line.back() == '\r' ? line.size() - 1 : line.size();
    QString password = QString::fromUtf8(line.data(), qsizetype(length));
    std::fill(line.begin(), line.end(), '\0');
    return password;
}

}  // namespace tavlo::cli
