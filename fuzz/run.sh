#!/usr/bin/env bash
# fuzz/run.sh [SECONDS [TARGET...]]
# Builds the fuzzer with Clang and runs each target, or those named, for that long (default: 240), three at a time.
# The inputs it has grown, its logs and its findings are in build-fuzz/<target>. Once a finding is mended, copy it to
# fuzz/cases/<target> under a name that says what it shows: the tests replay everything there.
set -euo pipefail
cd "$(dirname "$0")/.."

export seconds=${1:-240}
targets=("${@:2}")
((${#targets[@]})) || mapfile -t targets < <(ls fuzz/cases)

tools/install-packages.sh clang-19 libclang-rt-19-dev llvm-19
tools/build.sh fuzz drelkan-fuzzer

# The server's own short texts are the words that its parsers look for.
grep -rhoP '"[\w@/ .:-]{2,30}"' server --include='*.cpp' | sort -u >build-fuzz/words
# Each paragraph of the shipped settings is a seed.
mkdir -p build-fuzz/settings/corpus
awk -v RS= '{ print > ("build-fuzz/settings/corpus/shipped-" NR) }' server/scripts/config.toml
sed -i '/^#/d' build-fuzz/settings/corpus/shipped-*

[[ -w /dev/shm ]] && export TMPDIR=/dev/shm
TMPDIR=$(mktemp -d)
export TMPDIR UBSAN_OPTIONS=print_stacktrace=1
# For speed. Give the fuzzer a finding without these to see where its memory was allocated.
export ASAN_OPTIONS=malloc_context_size=0:quarantine_size_mb=16:allocator_release_to_os_interval_ms=-1
trap 'rm -rf "$TMPDIR"' EXIT

# The server keeps state between inputs, so leaks are looked for once, at the end.
fuzz() {
    local folder=build-fuzz/$1
    mkdir -p "$folder/corpus"
    if build-fuzz/drelkan-fuzzer --target="$1" -max_total_time="$seconds" -max_len=6000 -timeout=20 -detect_leaks=0 -purge_allocator_interval=-1 \
        -dict=build-fuzz/words -artifact_prefix="$folder/" "$folder/corpus" "fuzz/cases/$1" >"$folder/log" 2>&1; then
        echo "$1: $(tail -n 1 "$folder/log")"
    else
        echo "$1: FOUND SOMETHING, see $folder/log"
        return 1
    fi
}
export -f fuzz
printf '%s\n' "${targets[@]}" | xargs -P 3 -n 1 bash -c 'fuzz "$0"'
