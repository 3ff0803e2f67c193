#pragma once

#include <QString>
#include <vector>

#include "model/LinkRecord.h"

namespace tavlo {

class EditHost;
class OpenPackage;
class PersonInterface;
class TNode;
class TUndoJournal;

// The property editor's work on one node: a working copy of the node's links, edited one
// record at a time through the two fields the dialog shows, and applied to the node as one
// undoable step on OK. The dialog hands the fields over before each action and shows them
// again after it. Its questions, and the warning of an action that stops, are part of the
// dialogue with the person it was given.
class TSetLinkerFile {
  public:
    // startIndex: the record shown first, 0 or a further link's display position.
    TSetLinkerFile(OpenPackage& package, TUndoJournal& journal, EditHost& host,
                   PersonInterface& person, TNode* node, int startIndex = 0);

    // The fields on show.
    QString path;
    QString description;

    int CurrentIndex() const { return current_; }
    const std::vector<LinkRecord>& WorkingCopy() const { return working_; }
    // "Link NO:" and the current index plus one; "File No:1" until a record is shown.
    QString GroupCaption() const;

    struct ButtonStates {
        bool first = false;
        bool back = false;
        bool next = true;
        bool last = false;
        bool remove = false;
    };
    ButtonStates Buttons() const;

    // Each action ends with the link path field to be focused. False: the action stopped.
    bool Next();
    bool Last();
    bool Back();
    bool First();
    // The delete button: asks first.
    void Delete();
    // Applies the working copy when it differs from the node's links; true when the dialog
    // may close.
    bool Ok();

    // Where the file chooser of Browse opens: the folder of the path typed.
    QString BrowseStart() const;

    struct FormatExample {
        QString item;
        QString path;     // what the link path field becomes
        QString tooltip;  // empty: none shown
    };
    static const std::vector<FormatExample>& FormatExamples();

  private:
    bool CompleteOrAsked();
    // Back's and First's question on an empty link path; OK deletes the record.
    bool DeletedIncomplete();
    void Store();
    void Show();
    void RemoveCurrent();
    bool Differs() const;
    void Apply();

    OpenPackage& package_;
    TUndoJournal& journal_;
    EditHost& host_;
    PersonInterface& person_;
    TNode* node_;
    std::vector<LinkRecord> working_;
    int current_ = 0;
    bool shown_ = false;  // a record was shown, so the caption names it
    bool deleteEnabled_ = false;
    bool deleteEmptied_ = false;  // the last record went by Delete
};

}  // namespace tavlo
