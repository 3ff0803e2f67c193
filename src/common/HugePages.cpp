#include "common/HugePages.h"

#include <cstdlib>
#include <optional>
#include <string>

#if defined(__linux__) && defined(__GLIBC__)
#include <unistd.h>
#endif

namespace tavlo {

void PreferHugePages(char** argv) {
#if defined(__linux__) && defined(__GLIBC__)
    static const char kMarker[] = "TAVLO_HUGE_PAGES";
    if (const char* previous = std::getenv(kMarker)) {
        // The restarted process: give the caller's tunables back to later children.
        if (*previous)
            setenv("GLIBC_TUNABLES", previous + 1, 1);
        else
            unsetenv("GLIBC_TUNABLES");
        unsetenv(kMarker);
        return;
    }
    const char* current = std::getenv("GLIBC_TUNABLES");
    const std::optional<std::string> tunables =
        current ? std::optional<std::string>(current) : std::nullopt;
    // The marker remembers the caller's tunables: "" for none, "=<value>" otherwise.
    const std::string remembered = tunables ? "=" + *tunables : std::string();
    std::string wanted = "glibc.malloc.hugetlb=1";
    if (tunables && !tunables->empty()) wanted = *tunables + ":" + wanted;
    if (setenv(kMarker, remembered.c_str(), 1) != 0 ||
        setenv("GLIBC_TUNABLES", wanted.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Could not restart: go on as we are, with the environment as it was.
    if (tunables)
        setenv("GLIBC_TUNABLES", tunables->c_str(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
    unsetenv(kMarker);
#else
    (void)argv;
#endif
}

}  // namespace tavlo
