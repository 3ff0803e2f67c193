#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "cli/CliPerson.h"
#include "cli/Commands.h"
#include "cli/PasswordLine.h"

namespace {

using namespace tavlo::cli;

struct Command {
    const char* name;
    int (*run)(const Arguments&);
    const char* flags;
    const char* help;
};

const Command kCommands[] = {
    {"show", Show, "--json --sorted", "print the package's tree and links (writes nothing)"},
    {"stat", Stat, "", "print the numbers of nodes and links"},
    {"check", Check, "", "report what is wrong with a package; exit 1 when anything is"},
    {"resave", Resave, "", "load the package and save it in place as Save does"},
    {"new", New, "",
     "write a new empty package into an existing folder (replacing one there: --yes)"},
    {"passwd", Passwd, "",
     "change the password: old (empty line for none), new and confirmation on stdin"},
};

void PrintUsage(FILE* to) {
    std::fprintf(to,
                 "Usage: tavlo-cli COMMAND FOLDER [OPTIONS]\n\n"
                 "Works on Tavlo data packages without the window. Messages go to standard\n"
                 "error; questions are answered No unless --yes is given (or asked on a\n"
                 "terminal).\n\nCommands:\n");
    for (const Command& c : kCommands)
        std::fprintf(to, "  %-8s %-16s %s\n", c.name, c.flags, c.help);
    std::fprintf(to,
                 "\nOptions for every command:\n"
                 "  --yes              answer every question with Yes/OK\n"
                 "  --password-stdin   read the package's password from the first line of stdin\n"
                 "  --help             show this text\n\n"
                 "Exit status: 0 success, 1 failure or problems found, 2 bad usage.\n");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList words = app.arguments().mid(1);
    if (words.isEmpty() || words.contains("--help") || words.contains("-h")) {
        PrintUsage(words.isEmpty() ? stderr : stdout);
        return words.isEmpty() ? kUsage : kOk;
    }
    const bool assumeYes = words.removeAll("--yes") > 0;
    const bool passwordOnStdin = words.removeAll("--password-stdin") > 0;
    const QString name = words.takeFirst();
    const Command* command = nullptr;
    for (const Command& c : kCommands)
        if (name == QLatin1String(c.name)) command = &c;
    Arguments args;
    bool extraWords = false;
    for (const QString& word : words) {
        if (word.startsWith("--"))
            args.flags << word;
        else if (args.folder.isEmpty())
            // Relative to the working folder, as a shell user means it (the package
            // path check would take it relative to the program folder); cleaned once, so
            // that "." or ".." never shows up inside the paths printed.
            args.folder = QDir::cleanPath(QDir::current().absoluteFilePath(word));
        else
            extraWords = true;
    }
    bool badFlag = false;
    if (command) {
        const QStringList allowed =
            QString::fromLatin1(command->flags).split(' ', Qt::SkipEmptyParts);
        for (const QString& flag : args.flags) badFlag |= !allowed.contains(flag);
    }
    if (!command || args.folder.isEmpty() || badFlag || extraWords) {
        std::fprintf(stderr, "tavlo-cli: bad usage\n\n");
        PrintUsage(stderr);
        return kUsage;
    }
    if (passwordOnStdin) args.password = tavlo::cli::ReadPasswordLine();
    tavlo::CliPerson person(assumeYes);
    tavlo::SetPerson(&person);
    const int status = command->run(args);
    tavlo::SetPerson(nullptr);
    return status;
}
