#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "common/Notice.h"
#include "model/NodeTree.h"
#include "model/PackedLinks.h"
#include "storage/StorageOptions.h"

namespace tavlo {

class LinkRowsJob;

// Rebuilds a link path for a package that was moved or copied since it was saved:
// a path under the saved folder is moved under the new folder (a plain prefix test
// on the text), keeping a data-package link's prefix.
QString RebaseLinkPath(const QString& path, const QString& newFolder, const QString& savedFolder,
                       bool enabled);

// Fills a tree from a data package: names and structure from TData.fam, links from
// table Data of Data.mdb, icons from the links, and the two special nodes. Falls back
// to the backups when the package's files cannot be read and the caller agrees. Shows
// nothing: what the person must hear comes back as notices.
class TQvLoadData {
  public:
    enum class Outcome { Loaded, LoadedFromBackup, Failed };

    struct Options {
        int stateIndex = -1;                 // check mark for every node when above 0
        bool createSpecialNodes = true;      // false for the import preview
        bool recoverInterruptedSave = true;  // false where the package must not be written
        const TNodeTree* linkTargets =
            nullptr;  // where hyperlinks are looked up; the tree itself when none
        // Whether to load the backups when the outline cannot be read, given the
        // question with its cause; none loads no backup then. (Unreadable links with a
        // readable outline always fall back: the outline alone would lose every link.)
        std::function<bool(const QString& question)> resumeBackup;
        // What an encrypted package may cost to read; the faults the recovery of an
        // interrupted save meets.
        StorageOptions storage;
        // Who sees the progress, and whose window paints while the links are read; none:
        // nobody.
        PersonInterface* person = nullptr;
    };

    // password: the package's, for its databases.
    TQvLoadData(TNodeTree& tree, const QString& packageFolder, const QString& password,
                Options options);
    TQvLoadData(TNodeTree& tree, const QString& packageFolder, const QString& password = {})
        : TQvLoadData(tree, packageFolder, password, Options{}) {}
    ~TQvLoadData();

    // Loads the package, falling back to the backups where it must.
    Outcome LoadPackage();
    // Loads ~TData.fam and ~Data.mdb.
    bool LoadBackup();
    // Takes the special nodes out of the tree (the import preview shows no special nodes).
    void RemoveSpecialNodes();

    TNode* RecycleBin() const { return recycleBin_; }
    TNode* Bookmark() const { return bookmark_; }
    // The link records the loaded tree holds: those read and those of the special nodes
    // made, counted on the way so that nobody walks a large tree again for the sum.
    qint64 LinkCount() const { return linkCount_; }
    // Links whose rows are keyed beyond the outline: no node takes them, and a save that
    // writes the loaded tree drops them.
    qint64 UnmatchedLinkCount() const { return unmatchedLinks_; }
    const QString& SavedFolder() const { return savedFolder_; }
    // What the person must be told: why the load failed or fell back, links left out.
    const Notices& Told() const { return notices_; }

  private:
    QString DataFile(const QString& name) const;
    bool ReadOutlineOf(const QString& name);
    // Starts reading the links of the package's database of that name.
    std::unique_ptr<LinkRowsJob> StartReadingLinks(const QString& databaseName);
    // Gives the nodes of the outline just read their links, icons and special roles.
    bool AttachLinks(LinkRowsJob& job);
    // What attaching learnt (special nodes found, records counted), before it starts over.
    void ForgetAttachedLinks();
    void AttachNode(int index, PackedLinks links);
    void ApplyRole(TNode* node);
    void CreateMissingSpecialNodes();
    void Advance(int index);
    bool AgreesToResume(const QString& cause) const;
    void Tell(PersonInterface::Icon icon, const QString& text) { notices_.push_back({icon, text}); }
    PersonInterface& Watcher();

    TNodeTree& tree_;
    QString packageFolder_;
    QString dataFolder_;
    QString savedFolder_;
    QString password_;
    Options options_;
    Notices notices_;
    TNode* recycleBin_ = nullptr;
    TNode* bookmark_ = nullptr;
    qint64 linkCount_ = 0;
    qint64 unmatchedLinks_ = 0;
    QString failure_;  // why the last file read failed
    int progress_ = 0;
    int step_ = 0;
    int nextPoint_ = 0;
    bool backupOutlineFailed_ = false;
};

}  // namespace tavlo
