#!/usr/bin/env bash
# tools/build.sh PRESET [TARGET...]
# Installs what is missing and builds. Leaves standard input and output alone, for the program that runs next.
set -euo pipefail
cd "$(dirname "$0")/.."
exec </dev/null >&2

preset=$1
shift

tools/install-packages.sh
if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER-ccache}
    # Without these ccache passes over every file that uses a precompiled header.
    export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS-pch_defines,time_macros}
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ${1:+--target "$@"}
