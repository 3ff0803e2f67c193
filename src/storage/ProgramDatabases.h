#pragma once

#include <QString>

namespace tavlo {

// The program's own databases in the "Tavlo" subfolder of the program folder: the
// template copied for a new package (empty table Data) and the scratch database (tables
// FileInfo and DataFolderPath). Each is made, atomically, when missing. The result is
// the file's path, or empty text when it is missing and cannot be made.
QString EnsureTemplateDatabase(const QString& programFolder);
QString EnsureScratchDatabase(const QString& programFolder);

inline constexpr char kTemplateDatabaseName[] = "TemplateData.mdb";
inline constexpr char kScratchDatabaseName[] = "TempData.mdb";

// The databases the program uses: the template installed with it, or else one made where
// the program may write; the scratch database where the program may write.
QString TemplateDatabase();
QString ScratchDatabase();

}  // namespace tavlo
