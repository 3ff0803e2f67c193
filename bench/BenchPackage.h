#pragma once

#include <QString>
#include <cstdio>

namespace tavlo::bench {

// The package folder named by TAVLO_BENCH_PACKAGE (made by make_package.py); empty,
// after saying so, when it is not set.
inline QString BenchPackage() {
    const QString package = qEnvironmentVariable("TAVLO_BENCH_PACKAGE");
    if (package.isEmpty()) std::fprintf(stderr, "set TAVLO_BENCH_PACKAGE to a package folder\n");
    return package;
}

}  // namespace tavlo::bench
