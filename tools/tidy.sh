#!/usr/bin/env bash
# tools/tidy.sh [FILE...]
# Runs the checks of .clang-tidy on the given source files, or on all of server/ and standin/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Debian 12's default, version 14, cannot parse the ranges of GCC 12's library.
"$root/tools/install-packages.sh" clang-tidy-19 clang-19

# Only the list of compile commands is wanted, and one without GCC's own flags and precompiled header.
cmake -S "$root" -B "$root/build-tidy" -G Ninja -DCMAKE_CXX_COMPILER=clang++-19 -DDRELKAN_TESTS=ON \
    -DDRELKAN_BENCHMARKS=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null

(($#)) || set -- "$root"/{server,standin}
find "$@" -name '*.cpp' -print0 |
    xargs -0 -n 1 -P "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
        clang-tidy-19 -p "$root/build-tidy" --quiet --extra-arg=-fno-caret-diagnostics
