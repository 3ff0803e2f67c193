#pragma once

#include "common/PersonInterface.h"

namespace tavlo {

// Drives the main progress bar: starts at 0, takes a position directly or as a share.
// A share that leaves the shown percent unchanged costs nothing, so long loops may
// report every item.
class TQvProgressBar {
  public:
    // The bar of the person given.
    explicit TQvProgressBar(PersonInterface& person) : person_(person) { SetPosition(0); }
    // Whose bar it is: the one to show the hourglass to as well.
    PersonInterface& Owner() const { return person_; }

    void SetPosition(int position) {
        shown_ = position;
        person_.SetProgress(position);
    }
    // count * 100 / total with integer division; lets pending events run when it moves.
    void SetPosition(long long count, long long total) {
        const int position = total > 0 ? static_cast<int>(count * 100 / total) : 0;
        if (position == shown_) return;
        SetPosition(position);
        person_.ProcessEvents();
    }

  private:
    PersonInterface& person_;
    int shown_ = -1;
};

}  // namespace tavlo
