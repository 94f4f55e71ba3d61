#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers and runs the tests. Arguments go to CTest.
set -euo pipefail
cd "$(dirname "$0")"

tools/build.sh test
exec ctest --preset test --parallel "$(nproc)" --no-tests=error "$@"
