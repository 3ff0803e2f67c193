/*
 * Parses the command line and hands it to one command function, whose return value becomes the
 * exit status. One table serves both the parser and the usage text, so the commands accepted and
 * those described come from the same rows. Requested help goes to standard output and counts as
 * success; after bad usage the same text goes to standard error with its own status. The package's
 * password is read from standard input before the command starts, so a command that reads more
 * lines gets the ones after it.
 */
#include <QByteArray>
#include <QCoreApplication>
#include <cstdio>

#include "cli/CliPerson.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/PasswordLine.h"

namespace {

using namespace tavlo::cli;

// Each row gives the name, the function to run, the words and options that follow FOLDER, and the
// help. The help breaks its own lines with "\n" but must not indent them, as PrintUsage does that.
const Command kCommands[] = {
    {"show", Show, "[--json] [--sorted]", "print the package's tree and links (writes nothing)"},
    {"stat", Stat, "", "print the numbers of nodes and links"},
    {"check", Check, "", "report what is wrong with a package; exit 1 when anything is"},
    {"resave", Resave, "", "load the package and save it in place as Save does"},
    {"new", New, "",
     "write a new empty package into an existing folder (replacing one there: --yes)"},
    {"passwd", Passwd, "",
     "change the password: old (empty line for none), new and confirmation on stdin"},
    {"add", AddNode, "PARENT_PATH NAME [--link PATH] [--description TEXT]",
     "add a node under the parent: a category, or a node with one link when a link\n"
     "or a description is given (a node link for \"{Hyperlink} PATH\", a package link\n"
     "for \"{DataPackage} FOLDER\", else a local one)"},
    {"rename", RenameNode, "NODE_PATH NEW_NAME", "rename a node"},
    {"rm", RemoveNode, "NODE_PATH [--purge]",
     "move a node to the recycle bin; delete it for good with --purge or when it is\n"
     "in the recycle bin already"},
    {"mv", MoveNode, "NODE_PATH NEW_PARENT_PATH",
     "make a node with its subtree a child of the new parent"},
    {"find", FindMatches, "TEXT [--names] [--paths] [--json]",
     "list the nodes whose name, and the links whose path, contain the text in any\n"
     "letter case, in tree order: node path, then the link's position in the node's\n"
     "list (0: its own link), kind and path; --names or --paths looks at one only\n"
     "(writes nothing; exit 1 when nothing matches)"},
    {"replace", ReplacePaths, "OLD NEW [--dry-run]",
     "replace the first OLD (in any letter case) in every link path that contains it\n"
     "by NEW, as Replace All in the find window does; --dry-run shows what would\n"
     "change and writes nothing"},
    {"export", Export, "NODE_PATH... --to DIR [--no-files]",
     "write the nodes with their subtrees as a new package into the existing folder DIR,\n"
     "with copies of their linked files and folders in DIR/Files (none with --no-files);\n"
     "the package keeps this one's password"},
    {"import", Import, "--from DIR [--into NODE_PATH] [--mode 0|1|2]",
     "add the whole package in DIR, copying its linked files and folders into this\n"
     "package's folder: to the top level (mode 0, the default), under --into (mode 1,\n"
     "the default with --into) or where each node stood in DIR (mode 2); when DIR's\n"
     "package has a password, it is read from the next line of stdin"},
};

void PrintUsage(FILE* to) {
    std::fprintf(to,
                 "Usage: tavlo-cli COMMAND FOLDER [WORDS] [OPTIONS]\n\n"
                 "Works on Tavlo data packages without the window. Messages go to standard\n"
                 "error; questions are answered No unless --yes is given (or asked on a\n"
                 "terminal).\n\nCommands:\n");
    // A command without syntax gets no space after FOLDER. Each "\n" in the help gains six spaces,
    // so later lines stand under the first. The temporary QByteArray lives until fprintf returns,
    // which keeps its constData() valid.
    for (const Command& c : kCommands)
        std::fprintf(to, "  %s FOLDER%s%s\n      %s\n", c.name, *c.syntax ? " " : "", c.syntax,
                     QByteArray(c.help).replace("\n", "\n      ").constData());
    std::fprintf(
        to,
        "\nA node path is the names from the top level down joined by \"\\\"; \"\" or \"\\\"\n"
        "as a parent path is the top level. Names are unique among siblings, whatever\n"
        "their letter case; the recycle bin and the bookmark node stay where they are.\n"
        "Words after \"--\" are taken as words, also when they start with \"--\".\n"
        "A file that export or import cannot copy is reported and skipped (exit 1); a\n"
        "different file already at a copy's place is replaced only when the question is\n"
        "answered Yes.\n"
        "\nOptions for every command:\n"
        "  --yes              answer every question with Yes/OK\n"
        "  --password-stdin   read the package's password from the first line of stdin\n"
        "  --help             show this text\n\n"
        "Exit status: 0 success, 1 failure or problems found, 2 bad usage.\n");
}

}  // namespace

// The application object must exist before arguments() is called; mid(1) drops the program's name.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList words = app.arguments().mid(1);
    const CommandLine line = ParseCommandLine(words, kCommands);
    // Looked at before valid, so a request for help is answered with success even if the rest of
    // the line is unusable.
    if (line.help) {
        PrintUsage(stdout);
        return kOk;
    }
    if (!line.valid) {
        // Without any words the usage appears with no complaint above it, but the status is still
        // kUsage.
        if (!words.isEmpty()) std::fprintf(stderr, "tavlo-cli: bad usage\n\n");
        PrintUsage(stderr);
        return kUsage;
    }
    Arguments args = line.args;
    if (line.passwordOnStdin) args.password = ReadPasswordLine();
    // Commands hold on to this object by reference, as LoadedPackage does, so it has to outlive
    // the run.
    tavlo::CliPerson person(line.assumeYes);
    return line.command->run(args, person);
}
