#pragma once

namespace tavlo {

// A large package is a few million small allocations; on Linux with glibc, letting malloc
// ask for transparent huge pages cuts the page faults that dominate loading it. glibc
// reads that setting only at process start, so the first call restarts the program with
// it (argv unchanged) and returns only in the restarted process, or where the setting
// cannot be made. The variables it sets are removed again so that programs started from
// here do not inherit them.
void PreferHugePages(char** argv);

}  // namespace tavlo
