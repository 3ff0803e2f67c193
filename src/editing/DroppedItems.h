#pragma once

#include <QString>
#include <vector>

class QMimeData;

namespace tavlo {

// One file, folder or address dragged onto the window from another program.
struct DroppedItem {
    QString path;   // a full local path, or a web, FTP or mail address
    QString title;  // the page title a browser gave with an address; may be empty
    bool IsLocal() const { return path.startsWith(u'/'); }
    bool operator==(const DroppedItem&) const = default;
};

// True when the dragged data may hold dropped items, cheap enough for every drag move.
bool CarriesDroppedItems(const QMimeData& data);
// The local files and folders and the web, FTP and mail addresses of the data, in drop
// order: from its URI list, or else from a text holding addresses one per line. Other
// kinds of address (scripts, data) are left out.
std::vector<DroppedItem> DroppedItemsOf(const QMimeData& data);
// The name of a new node for the item, before it is made unique among its siblings: a
// local path's last part without its extension (the whole part when nothing stands
// before the dot; "/" for the root folder), an address's title, else the address.
QString DroppedNodeName(const DroppedItem& item);

}  // namespace tavlo
