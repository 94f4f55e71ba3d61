#!/usr/bin/env bash
# Builds and runs the benchmarks, and prints each figure beside its bound. Arguments go to the program:
#     benchmarks/run.sh --benchmark_filter=mixedLoad
set -euo pipefail
cd "$(dirname "$0")/.."

tools/build.sh release drelkan-benchmarks
exec build/drelkan-benchmarks "$@"
