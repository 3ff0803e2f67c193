#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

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

int Show(const Arguments& args);
int Stat(const Arguments& args);
int Check(const Arguments& args);
int Resave(const Arguments& args);
int New(const Arguments& args);
int Passwd(const Arguments& args);
int AddNode(const Arguments& args);
int RenameNode(const Arguments& args);
int RemoveNode(const Arguments& args);
int MoveNode(const Arguments& args);
int FindMatches(const Arguments& args);
int ReplacePaths(const Arguments& args);
int Export(const Arguments& args);
int Import(const Arguments& args);

}  // namespace tavlo::cli
