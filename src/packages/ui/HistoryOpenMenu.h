#pragma once

#include <functional>

class QMenu;

namespace tavlo {

class THistoryOpenManager;

// Refills the Reopen submenu with the recent folders it shows; choosing an item calls
// back with that folder's position in the recent list.
void FillReopenMenu(QMenu* menu, const THistoryOpenManager& recent,
                    const std::function<void(int position)>& chosen);

}  // namespace tavlo
