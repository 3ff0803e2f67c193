#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace tavlo {
class PersonInterface;
}  // namespace tavlo

namespace tavlo::cli {

// Exit statuses of tavlo-cli.
enum Status { kOk = 0, kFailed = 1, kUsage = 2 };

struct Arguments {
    QString folder;
    QStringList words;              // the command's words after the folder, e.g. a node path
    QString password;               // given with --password-stdin
    QStringList flags;              // options other than the global ones, e.g. "--json"
    QMap<QString, QString> values;  // options given with a value, e.g. "--link" and its path
    bool Has(const char* flag) const { return flags.contains(QLatin1String(flag)); }
    bool HasValue(const char* option) const { return values.contains(QLatin1String(option)); }
    QString Value(const char* option) const { return values.value(QLatin1String(option)); }
};

int Show(const Arguments& args, PersonInterface& person);
int Stat(const Arguments& args, PersonInterface& person);
int Check(const Arguments& args, PersonInterface& person);
int Resave(const Arguments& args, PersonInterface& person);
int New(const Arguments& args, PersonInterface& person);
int Passwd(const Arguments& args, PersonInterface& person);
int AddNode(const Arguments& args, PersonInterface& person);
int RenameNode(const Arguments& args, PersonInterface& person);
int RemoveNode(const Arguments& args, PersonInterface& person);
int MoveNode(const Arguments& args, PersonInterface& person);
int FindMatches(const Arguments& args, PersonInterface& person);
int ReplacePaths(const Arguments& args, PersonInterface& person);
int Export(const Arguments& args, PersonInterface& person);
int Import(const Arguments& args, PersonInterface& person);

}  // namespace tavlo::cli
