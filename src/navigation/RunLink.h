#pragma once

#include <QString>

namespace tavlo {

class RunHost;
class TNode;

// Runs the node's own link (its first record). Nothing happens without a node, a record
// or a path. A "Local OR LAN" link goes to the desktop and into the history; node and
// package links run inside the program; other kinds ("MAIL", "FTP", the recycle bin
// and the bookmark node) do nothing.
void RunNode(RunHost& host, TNode* node);

// Runs a further link of the node, the one at displayPosition of its list (1 and above),
// as RunNode runs the node's own link, recording that position; then ends browsing
// through the history. Nothing happens without a node or such a link.
void RunSelectedLink(RunHost& host, TNode* node, int displayPosition);

// Opens the path with the desktop and, unless the person is browsing the history,
// records the run, also when the desktop could not open it; the host tells why not.
void RunLocalLink(RunHost& host, const QString& path, TNode* node, int displayPosition);

}  // namespace tavlo
