/*
 * Takes the words of a command line apart, with the command's own usage text as the grammar. The
 * first word that is not an option picks the command, SyntaxOf turns its syntax into a word count
 * and option lists, and the words after it are checked against those. Nothing is reported from
 * here: a misfit only leaves valid false. The result points into the given command table, which
 * has to outlive it.
 */
#include "cli/CommandLine.h"

#include <QDir>
#include <algorithm>

namespace tavlo::cli {

namespace {

struct Syntax {
    qsizetype words = 0;
    bool moreWords = false;  // the last word may be given any number of times
    QStringList switches;
    QStringList valueOptions;
    QStringList requiredOptions;
};

Syntax SyntaxOf(const Command& command) {
    Syntax syntax;
    const QStringList tokens = QString::fromLatin1(command.syntax).split(u' ', Qt::SkipEmptyParts);
    // "NODE_PATH [--purge] [--link PATH]" gives four tokens: NODE_PATH counts as one word,
    // "[--purge]" closes its own bracket and is a switch, and "[--link" is a value option that
    // swallows "PATH]".
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString& token = tokens[i];
        if (token.startsWith(QLatin1String("[--"))) {
            QString option = token.mid(1);
            if (option.endsWith(u']')) {
                option.chop(1);
                syntax.switches << option;
            } else {
                syntax.valueOptions << option;
                ++i;  // "PATH]" names its value
            }
        } else if (token.startsWith(QLatin1String("--"))) {
            syntax.valueOptions << token;
            syntax.requiredOptions << token;
            ++i;  // "DIR" names its value
        } else {
            ++syntax.words;
            // Set anew at each word, so the last one decides.
            syntax.moreWords = token.endsWith(QLatin1String("..."));
        }
    }
    return syntax;
}

const Command* Find(const QString& name, std::span<const Command> commands) {
    for (const Command& command : commands)
        if (name == QLatin1String(command.name)) return &command;
    return nullptr;
}

bool IsOption(const QString& word) {
    // A word with a single dash other than "-h", such as "-x", is an ordinary word.
    return word.startsWith(QLatin1String("--")) || word == QLatin1String("-h");
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& words, std::span<const Command> commands) {
    CommandLine line;
    Syntax syntax;
    QStringList positional;
    bool optionsEnded = false;
    bool wrongOption = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (optionsEnded || !IsOption(word)) {
            positional << word;
            // Only the first word names the command. Until it is found syntax is empty, so a
            // command's own option placed ahead of the name counts as wrong.
            if (positional.size() > 1) continue;
            line.command = Find(word, commands);
            if (line.command) syntax = SyntaxOf(*line.command);
        } else if (word == QLatin1String("--")) {
            optionsEnded = true;
        } else if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
            line.help = true;
        } else if (word == QLatin1String("--yes")) {
            line.assumeYes = true;
        } else if (word == QLatin1String("--password-stdin")) {
            line.passwordOnStdin = true;
        } else if (syntax.switches.contains(word)) {
            line.args.flags << word;
        } else if (syntax.valueOptions.contains(word) && i + 1 < words.size()) {
            // The next word is taken as the value whatever it looks like, even "--yes". An option
            // given twice keeps its last value, and one at the very end, with no value left, is
            // wrong.
            line.args.values.insert(word, words[++i]);
        } else {
            wrongOption = true;
        }
    }
    // The 2 stands for the command name and the folder. A syntax of "NODE_PATH NAME" thus needs
    // exactly 4 words, while "NODE_PATH..." needs 3 or more.
    const qsizetype needed = 2 + syntax.words;
    const bool wordsFit =
        syntax.moreWords ? positional.size() >= needed : positional.size() == needed;
    const auto given = [&](const QString& option) { return line.args.values.contains(option); };
    if (!line.command || wrongOption || !wordsFit ||
        !std::all_of(syntax.requiredOptions.begin(), syntax.requiredOptions.end(), given))
        return line;
    // Relative to the working folder, as a shell user means it (the package path check
    // would take it relative to the program folder); cleaned once, so that "." or ".."
    // never shows up inside the paths printed.
    line.args.folder = QDir::cleanPath(QDir::current().absoluteFilePath(positional[1]));
    line.args.words = positional.mid(2);
    line.valid = true;
    return line;
}

}  // namespace tavlo::cli
