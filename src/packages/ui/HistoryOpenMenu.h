#pragma once

#include <QString>
#include <functional>

class QMenu;

namespace tavlo {

class THistoryOpenManager;

// Refills the Reopen submenu with the recent folders it shows (not the open one); choosing an item
// calls back with that folder's position in the recent list.
void FillReopenMenu(QMenu* menu, const THistoryOpenManager& recent, const QString& openFolder,
                    const std::function<void(int position)>& chosen);

}  // namespace tavlo
