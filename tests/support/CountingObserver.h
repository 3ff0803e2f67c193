/*
 * Tallies insertions and resets when they are announced, and node changes when they are reported;
 * removals, moves and layout changes leave no trace.
 */
#pragma once

#include "model/TreeObserver.h"

namespace tavlo::test {

// Counts what a tree tells its observers.
class CountingObserver : public TreeObserver {
  public:
    int inserts = 0, changes = 0, resets = 0;
    // One announcement adds one, whatever range of rows it names.
    void NodesAboutToBeInserted(TNode*, int, int) override { ++inserts; }
    void NodesInserted() override {}
    void NodeAboutToBeRemoved(TNode*, int) override {}
    void NodeRemoved() override {}
    void NodeAboutToBeMoved(TNode*, int, TNode*, int) override {}
    void NodeMoved() override {}
    void LayoutAboutToChange() override {}
    void LayoutChanged() override {}
    void NodeChanged(TNode*) override { ++changes; }
    void TreeAboutToBeReset() override { ++resets; }
    void TreeReset() override {}
};

}  // namespace tavlo::test
