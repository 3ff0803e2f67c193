#pragma once

#include <system_error>
#include <thread>
#include <utility>

namespace tavlo {

// Starts a thread running the work, or gives a thread that is not joinable when the
// system has none to give (a process limit): the caller then does the work itself
// instead of the program ending.
template <typename Work>
std::thread ThreadIfAny(Work&& work) {
    try {
        return std::thread(std::forward<Work>(work));
    } catch (const std::system_error&) {
        return {};
    }
}

}  // namespace tavlo
