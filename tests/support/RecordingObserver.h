/*
 * Writes each notification as a short text into one list, so a test can compare order and row
 * numbers together: an insertion starting at row 2 gives "insert 2", then "inserted".
 */
#pragma once

#include <QStringList>

#include "model/Node.h"
#include "model/TreeObserver.h"

namespace tavlo::test {

// Records what observers hear, in the order they hear it.
class RecordingObserver : public TreeObserver {
  public:
    QStringList events;
    void NodesAboutToBeInserted(TNode*, int first, int) override {
        events << QString("insert %1").arg(first);
    }
    void NodesInserted() override { events << "inserted"; }
    void NodeAboutToBeRemoved(TNode*, int row) override { events << QString("remove %1").arg(row); }
    void NodeRemoved() override { events << "removed"; }
    // Both parents are left out, so a move to another parent reads like one within the same
    // parent.
    void NodeAboutToBeMoved(TNode*, int from, TNode*, int to) override {
        events << QString("move %1 %2").arg(from).arg(to);
    }
    void NodeMoved() override { events << "moved"; }
    void LayoutAboutToChange() override { events << "layout"; }
    void LayoutChanged() override { events << "laid out"; }
    // The text is taken now, so a later change to the node leaves this entry alone.
    void NodeChanged(TNode* node) override { events << "changed " + node->Text(); }
    void TreeAboutToBeReset() override { events << "reset"; }
    void TreeReset() override { events << "was reset"; }
};

}  // namespace tavlo::test
