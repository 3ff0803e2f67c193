#include "cli/HeldMessages.h"

namespace tavlo::cli {

void HeldMessages::Release() {
    for (const auto& [text, icon] : held_) person_->Tell(text, icon);
    held_.clear();
}

}  // namespace tavlo::cli
