#pragma once

#include "model/LinkRecord.h"

namespace tavlo {

class RunHost;

// Runs the links that stay inside the program: a node link jumps to its node, a package
// link opens its package. True when the record is of one of these kinds; for any other
// kind nothing happens and the caller hands the path to the desktop.
bool RunSpecialLink(RunHost& host, LinkRecord& record);

// Selects the node a "Hyperlink" record names: the node found before when it is still in
// the main tree, else the node its path names, which the record then keeps. Tells the
// person "No Found for Linked Node!" when there is none.
void JumpToLinkedNode(RunHost& host, LinkRecord& record);

// Opens the package a "DataPackage" record names after the data package path check,
// which tells the person when the folder holds no package. True when the check passed
// and the host was asked to open the package.
bool OpenLinkedPackage(RunHost& host, const LinkRecord& record);

}  // namespace tavlo
