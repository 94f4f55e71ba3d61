#!/usr/bin/env bash
# Builds and runs the benchmarks. Arguments go to the program: --benchmark_filter=Cell --benchmark_repetitions=3
set -euo pipefail
cd "$(dirname "$0")/.."

tools/build.sh release drelkan-benchmarks
exec build/drelkan-benchmarks "$@"
