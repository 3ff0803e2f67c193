/*
 * Edits the links of one node as a list of records, one shown at a time. The constructor copies
 * the node's links into working_; path and description hold the fields of the record at current_,
 * and moving between records stores them and loads the next ones. The node stays untouched until
 * Ok, which applies the list only if it differs from the node's links. Throughout, current_ runs
 * from 0 to the size of working_, where the size itself stands for a new record not yet stored.
 */
#include "editing/Setlinkerfile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "common/PersonInterface.h"
#include "editing/EditHost.h"
#include "model/LinkPath.h"
#include "model/NodePaths.h"
#include "model/UndoJournal.h"
#include "model/UndoKinds.h"
#include "packages/OpenPackage.h"

namespace tavlo {

namespace {

using Icon = PersonInterface::Icon;

// A path in the person's home folder, written as this desktop writes paths.
QString ExamplePath(const QString& name) {
    return QDir::toNativeSeparators(QDir::home().filePath(name));
}

const QString kAskDelete = QStringLiteral("Are you sure to delete current link setup?");
const QString kAskContinue =
    QStringLiteral("The information inputted isn't integrated ! continue?");
const QString kWarnIncomplete = QStringLiteral("The information inputted isn't integrated!");
const QString kAskDeleteIncomplete =
    QStringLiteral("Current Information isn't integrated, deleted?");

bool SameRecord(const LinkRecord& a, const LinkRecord& b) {
    // LinkedNode is left out: for a hyperlink, Store derives it from the path, which is compared.
    return a.FileDepositary == b.FileDepositary && a.FPlaceName == b.FPlaceName &&
           a.FileDescription == b.FileDescription;
}

}  // namespace

TSetLinkerFile::TSetLinkerFile(OpenPackage& package, TUndoJournal& journal, EditHost& host,
                               PersonInterface& person, TNode* node, int startIndex)
    : package_(package),
      journal_(journal),
      host_(host),
      person_(person),
      node_(node),
      current_(startIndex) {
    if (const LinkList* links = node->Links()) {
        for (int i = 0; i < links->Count(); ++i) working_.push_back(*links->At(i));
    }
    deleteEnabled_ = working_.size() >= 2;
    // The upper bound is the size, not the last index: with two links, a start index of 2 or more
    // opens a blank third record.
    current_ = std::clamp(current_, 0, static_cast<int>(working_.size()));
    // With no links nothing is shown yet, and GroupCaption keeps its fixed text until Show has run
    // once.
    if (!working_.empty()) Show();
}

QString TSetLinkerFile::GroupCaption() const {
    // Positions count from 0 but are shown from 1: current_ 2 reads "Link NO:3".
    return shown_ ? QStringLiteral("Link NO:") + QString::number(current_ + 1)
                  : QStringLiteral("File No:1");
}

TSetLinkerFile::ButtonStates TSetLinkerFile::Buttons() const {
    ButtonStates states;
    const int count = static_cast<int>(working_.size());
    states.first = states.back = current_ > 0;
    // On a new record past the end current_ equals count, so this is false there as well as on the
    // last stored record.
    states.last = count >= 2 && current_ < count - 1;
    states.remove = deleteEnabled_;
    return states;
}

// Decides whether the current record may be stored. A path is enough; without one, the first
// record may still go through if the person agrees, while a further record is turned down with a
// warning.
bool TSetLinkerFile::CompleteOrAsked() {
    if (!path.isEmpty()) return true;
    if (current_ == 0)
        return person_.Ask(kAskContinue, Icon::Question, PersonInterface::Yes | PersonInterface::No,
                           PersonInterface::No) == PersonInterface::Yes;
    person_.Tell(kWarnIncomplete, Icon::Warning);
    return false;
}

void TSetLinkerFile::Store() {
    LinkRecord record;
    // The kind follows from the path alone, so editing the path can turn a file link into a
    // hyperlink or back.
    record.FileDepositary = KindOfPath(path);
    record.FPlaceName = path;
    record.FileDescription = description;
    if (record.FileDepositary == LinkKind::Hyperlink)
        record.LinkedNode =
            NodeRef(FindNodeByPath(StripPrefix(kHyperlinkPrefix, path), package_.Tree()));
    if (current_ < static_cast<int>(working_.size()))
        working_[static_cast<size_t>(current_)] = std::move(record);
    else
        working_.push_back(std::move(record));
}

void TSetLinkerFile::Show() {
    if (current_ < static_cast<int>(working_.size())) {
        const LinkRecord& record = working_[static_cast<size_t>(current_)];
        path = record.FPlaceName;
        description = record.FileDescription;
    } else {
        path.clear();
        description.clear();
    }
    shown_ = true;
}

bool TSetLinkerFile::Next() {
    if (!CompleteOrAsked()) return false;
    Store();
    // From the last stored record this opens a blank one: with two records, going on from 1 leads
    // to 2. Going on again needs a path first, so at most one record is ever pending.
    ++current_;
    Show();
    deleteEnabled_ = true;
    return true;
}

bool TSetLinkerFile::Last() {
    if (!CompleteOrAsked()) return false;
    const int count = static_cast<int>(working_.size());
    Store();
    // With an empty list count is 0, and the lower bound keeps the position at 0, where Store has
    // just put the first record.
    current_ = std::max(count - 1, 0);
    Show();
    deleteEnabled_ = true;
    return true;
}

bool TSetLinkerFile::DeletedIncomplete() {
    if (person_.Ask(kAskDeleteIncomplete, Icon::Question,
                    PersonInterface::Ok | PersonInterface::Cancel,
                    PersonInterface::Ok) != PersonInterface::Ok)
        return false;
    RemoveCurrent();
    return true;
}

bool TSetLinkerFile::Back() {
    if (current_ == 0) return false;
    if (path.isEmpty()) {
        // After a deletion RemoveCurrent has already chosen and shown a record, so Back takes no
        // further step, whatever the answer.
        DeletedIncomplete();
        return false;
    }
    Store();
    --current_;
    Show();
    return true;
}

bool TSetLinkerFile::First() {
    if (current_ == 0 || (path.isEmpty() && !DeletedIncomplete())) return false;
    // If an incomplete record was just deleted, the fields now hold the stored record that
    // RemoveCurrent showed, and this writes that one back to its own position.
    Store();
    current_ = 0;
    Show();
    return true;
}

void TSetLinkerFile::Delete() {
    if (working_.empty()) return;
    if (person_.Ask(kAskDelete, Icon::Question, PersonInterface::Ok | PersonInterface::Cancel,
                    PersonInterface::Ok) != PersonInterface::Ok)
        return;
    RemoveCurrent();
}

// Removes the record in view and shows a neighbour. From three records, removing the one at 1
// shows the former third at the same position; removing the one at 2 steps back to 1.
void TSetLinkerFile::RemoveCurrent() {
    if (working_.empty()) return;
    const int count = static_cast<int>(working_.size());
    if (current_ >= count) {
        // A new record past the end was never stored: only the view of it goes.
        --current_;
    } else {
        working_.erase(working_.begin() + current_);
        if (current_ == count - 1 && current_ > 0) --current_;
    }
    if (working_.empty()) deleteEnabled_ = false;
    // Remembers that the list became empty by deletion, which Ok must tell apart from a node that
    // had no links to begin with.
    deleteEmptied_ = working_.empty();
    Show();
}

bool TSetLinkerFile::Ok() {
    // A list emptied by Delete is applied empty, unless something was typed since.
    const bool emptied =
        working_.empty() && deleteEmptied_ && path.isEmpty() && description.isEmpty();
    if (!emptied) {
        if (!CompleteOrAsked()) return false;
        Store();
    }
    // An unchanged list leaves no journal entry and no modified mark.
    if (Differs()) Apply();
    return true;
}

bool TSetLinkerFile::Differs() const {
    const LinkList* links = node_->Links();
    // The counts are compared first, so the loop below can index both lists by the same position.
    // Order matters: the same records in another order count as a difference.
    if (!links || links->Count() != static_cast<int>(working_.size())) return true;
    for (int i = 0; i < links->Count(); ++i)
        if (!SameRecord(*links->At(i), working_[static_cast<size_t>(i)])) return true;
    return false;
}

void TSetLinkerFile::Apply() {
    BusyCursor busy(person_);
    TNodeTree& tree = package_.Tree();
    // Taken before SetLinks, while the node still has its old links and its old place.
    journal_.RecordSnapshot(UndoKind::ChangeProperty, node_);
    package_.SetModified(true);
    LinkList links;
    links.Reserve(static_cast<int>(working_.size()));
    for (const LinkRecord& record : working_) {
        LinkRecord& copy = links.Add(
            {LinkKind::Interned(record.FileDepositary), record.FPlaceName, record.FileDescription});
        if (record.FileDepositary == LinkKind::Hyperlink) copy.LinkedNode = record.LinkedNode;
    }
    tree.SetLinks(node_, std::move(links));
    // The first link's kind and path decide the node's group among its siblings.
    tree.PlaceInOrder(node_);
    // Told after sorting, when the node's final place is known.
    journal_.NotePlaced(node_);
    host_.ShowNode(node_);
}

QString TSetLinkerFile::BrowseStart() const {
    const QFileInfo typed(path.trimmed());
    if (path.trimmed().isEmpty()) return {};
    // A folder is returned itself, anything else by the folder part of its path: for a file
    // note.txt in a folder docs, the result is docs. A file that does not exist yet works too.
    return typed.isDir() ? typed.absoluteFilePath() : typed.absolutePath();
}

const std::vector<TSetLinkerFile::FormatExample>& TSetLinkerFile::FormatExamples() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. An entry holds the example text, the prefix such a path begins with (empty for a
    // plain file) and a hint that may be empty.
    static const std::vector<FormatExample> examples{
        {QStringLiteral("file format example: ") + ExamplePath(QStringLiteral("note.txt")) +
             QStringLiteral(" (hint:Click [browse] button to select a file.)"),
         {},
         QStringLiteral("Hint:Supports dragging and dropping files or folders directly to the "
                        "sorted tree-view or links-list in main window.")},
        {QStringLiteral("url format  example: http://www.example.com"),
         QStringLiteral("http://www."),
         {}},
        {QStringLiteral("data package format:{DataPackage}+path of the exported folder "
                        "example:{DataPackage} ") +
             ExamplePath(QStringLiteral("song")),
         QStringLiteral("{DataPackage} "),
         {}},
        {QStringLiteral("hyper-link format: {Hyperlink}+linked node path example: {Hyperlink} My "
                        "Files\\Doc"),
         QStringLiteral("{Hyperlink} "),
         QStringLiteral("Hint:A node path is viewed in the path combox of the main window.")},
    };
    return examples;
}

}  // namespace tavlo
