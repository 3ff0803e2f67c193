#include "support/HotJournal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <csignal>

namespace tavlo::test {

void LeaveHotJournal(const QString& database) {
    const QByteArray path = QFile::encodeName(database);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ::_exit(1);
        // A small page cache makes SQLite write changed pages into the database before
        // the commit, after it has saved their old content in the journal.
        const int rc = sqlite3_exec(db,
                                    "PRAGMA cache_size=4; BEGIN; DELETE FROM Data;"
                                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                                    "FROM n WHERE i < 3000) INSERT INTO Data SELECT i, 0, "
                                    "'Local OR LAN', hex(randomblob(300)), 'unsaved' FROM n;",
                                    nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) ::_exit(2);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed before it was killed";
    ASSERT_GT(QFileInfo(database + "-journal").size(), 0);
}

}  // namespace tavlo::test
