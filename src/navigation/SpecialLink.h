#pragma once

#include "common/Outcome.h"

namespace tavlo {

class RunHost;
class TNode;

// Runs the links that stay inside the program: a node link jumps to its node, a package
// link opens its package. Each takes the link at position of the node's list. True when
// the link is of one of these kinds; for any other kind nothing happens and the caller
// hands the path to the desktop. The host tells why a node link found no node.
bool RunSpecialLink(RunHost& host, TNode* node, int position);

// Selects the node a "Hyperlink" link names: the node found before when it is still in
// the main tree, else the node its path names, which the link then keeps. Fails with
// "No Found for Linked Node!" when there is none.
Done JumpToLinkedNode(RunHost& host, TNode* node, int position);

// Opens the package a "DataPackage" link names after the data package path check,
// which tells the person when the folder holds no package. True when the check passed
// and the host was asked to open the package.
bool OpenLinkedPackage(RunHost& host, const TNode* node, int position);

}  // namespace tavlo
