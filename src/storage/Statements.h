#pragma once

namespace tavlo {

// Every statement the program sends to its databases. Texts keep their exact spacing.
// No statement is ever put together from outside input: values are bound as parameters,
// and table names come only from the Table constants below.

// Data.mdb and its backup ~Data.mdb.
inline constexpr char kSelectPackageLinks[] =
    "select * from  Data ORDER BY NodeAbsoluteIndex,FileIndex";
inline constexpr char kOpenPackageLinks[] = "select * from  data";
inline constexpr char kOpenPackageTable[] = "select * from  Data";
inline constexpr char kClearPackageLinks[] = "Delete from Data";
// Stores a batch of rows gathered in memory (RowBatch.h registers tavlo_row_batch).
inline constexpr char kInsertPackageRows[] =
    "insert into Data (NodeAbsoluteIndex,FileIndex,FileDepositary,FPlaceName,FileDescription) "
    "select * from tavlo_row_batch";

// A database password is not changed by a statement: the whole file is encrypted again
// under the new password (TQvConnection::SaveWithPassword).

// TempData.mdb: the scratch rows of an export or import, and the list of package folders.
inline constexpr char kOpenScratchLinks[] = "select * from  FileInfo";
inline constexpr char kClearScratchLinks[] = "Delete from FileInfo";
inline constexpr char kSelectScratchLinks[] =
    "select * from  FileInfo ORDER BY NodeAbsoluteIndex,FileIndex";
// Folders first, then files. We store true as 1 where Jet stored -1, so the folder rows
// need the descending order to stay in front.
inline constexpr char kSelectLinkedFiles[] =
    "select * from  FileInfo where IsFolder=true or IsFile=true order by IsFolder "
    "DESC,UpperFPlaceName ASC ";
inline constexpr char kInsertScratchLink[] =
    "insert into FileInfo (NodeAbsoluteIndex,FileIndex,FileDepositary,FPlaceName,"
    "UpperFPlaceName,FileDescription,IsFile,IsFolder) values (?1,?2,?3,?4,?5,?6,?7,?8)";
// ?1 the new path, ?2 NodeAbsoluteIndex, ?3 FileIndex.
inline constexpr char kPointScratchLinkAtCopy[] =
    "update FileInfo set FPlaceName=?1 where NodeAbsoluteIndex=?2 and FileIndex=?3";
inline constexpr char kSelectFolderList[] =
    "select OpenDataFolderPath as PathOfDatapackage, Remark as Remarks from  DataFolderPath "
    "order by OpenDataFolderPath";

// The tables as the program creates them when their database file is missing.
inline constexpr char kCreatePackageTable[] =
    "create table Data (NodeAbsoluteIndex INTEGER, FileIndex INTEGER, FileDepositary TEXT, "
    "FPlaceName TEXT, FileDescription TEXT)";
// The index serves the update that points each exported link at its copy.
inline constexpr char kCreateScratchTables[] =
    "create table FileInfo (NodeAbsoluteIndex INTEGER, FileIndex INTEGER, FileDepositary TEXT, "
    "FPlaceName TEXT, UpperFPlaceName TEXT, FileDescription TEXT, "
    "IsFile INTEGER NOT NULL DEFAULT 0, IsFolder INTEGER NOT NULL DEFAULT 0);"
    "create index FileInfoKey on FileInfo (NodeAbsoluteIndex, FileIndex);"
    "create table DataFolderPath (OpenDataFolderPath TEXT, Remark TEXT);";

// The tables a whole-table statement may name.
enum class Table { Data, FileInfo, DataFolderPath };

inline constexpr const char* TableName(Table table) {
    switch (table) {
        case Table::Data:
            return "Data";
        case Table::FileInfo:
            return "FileInfo";
        case Table::DataFolderPath:
            return "DataFolderPath";
    }
    return "";
}

}  // namespace tavlo
