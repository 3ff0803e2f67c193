#pragma once

#include <QString>
#include <QTemporaryDir>

#include "common/ProgramFolder.h"
#include "storage/ProgramDatabases.h"

namespace tavlo::test {

// Points the program folder somewhere else for the lifetime of the object.
class ScopedProgramFolder {
  public:
    explicit ScopedProgramFolder(const QString& folder) : saved_(ProgramFolder()) {
        SetProgramFolder(folder);
    }
    ~ScopedProgramFolder() { SetProgramFolder(saved_); }
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

  private:
    QString saved_;
};

// A temporary folder of its own as the program folder for the lifetime of the object,
// so that what the program keeps beside its executable (the options file tavlo.INI, the
// recent packages, the scratch and template databases) is made afresh there and the
// next test finds the program folder as it was.
class TemporaryProgramFolder {
  public:
    // What the folder holds at first: nothing, or the template database a save of a new
    // package starts from.
    enum class Holding { Nothing, TemplateDatabase };

    explicit TemporaryProgramFolder(Holding holding = Holding::Nothing) {
        if (holding == Holding::TemplateDatabase) EnsureTemplateDatabase(Path());
    }

    bool IsValid() const { return folder_.isValid(); }
    QString Path() const { return folder_.path(); }
    QString IniPath() const { return folder_.filePath(QStringLiteral("tavlo.INI")); }

  private:
    QTemporaryDir folder_;
    ScopedProgramFolder scoped_{folder_.path()};
};

}  // namespace tavlo::test
