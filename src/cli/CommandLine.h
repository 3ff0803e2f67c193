#pragma once

#include <QStringList>
#include <span>

#include "cli/Commands.h"

namespace tavlo::cli {

// A command of tavlo-cli. Its syntax is what follows FOLDER as the usage text shows it,
// e.g. "NODE_PATH [--purge] [--link PATH]": each upper-case word is a word the command
// needs, each bracketed option stands alone or takes the value named after it.
struct Command {
    const char* name;
    int (*run)(const Arguments&, PersonInterface&);
    const char* syntax;
    const char* help;
};

// A command line taken apart.
struct CommandLine {
    const Command* command = nullptr;
    Arguments args;
    bool help = false;  // --help or -h
    bool assumeYes = false;
    bool passwordOnStdin = false;
    // A known command with its folder, the number of words it needs, its required
    // options and none but its options, each value option with its value.
    bool valid = false;
};

// Options may stand anywhere after the command, the global ones before it too; after
// "--" every word is taken as a word, so that a name may start with "--".
CommandLine ParseCommandLine(const QStringList& words, std::span<const Command> commands);

}  // namespace tavlo::cli
