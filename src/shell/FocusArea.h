#pragma once

namespace tavlo {

// Which of the window's two lists a command acts on: the one with the focus for the main
// menu's items and the tool buttons, the list's own for the items of its pop-up menu.
enum class FocusArea { Neither, Tree, Links };

}  // namespace tavlo
