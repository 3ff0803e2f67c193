#pragma once

#include <QString>
#include <QStringList>

namespace tavlo::cli {

// Exit statuses of tavlo-cli.
enum Status { kOk = 0, kFailed = 1, kUsage = 2 };

struct Arguments {
    QString folder;
    QString password;   // given with --password-stdin
    QStringList flags;  // options other than the global ones, e.g. "--json"
    bool Has(const char* flag) const { return flags.contains(QLatin1String(flag)); }
};

int Show(const Arguments& args);
int Stat(const Arguments& args);
int Check(const Arguments& args);
int Resave(const Arguments& args);
int New(const Arguments& args);
int Passwd(const Arguments& args);

}  // namespace tavlo::cli
