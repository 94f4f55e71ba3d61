#!/usr/bin/env bash
# tools/breaks.sh [-s FIRST-LAST] [-e EVENTS] [-p PRESET] [-j RUNS] [-k] [PATCH...]
#
# Breaks one rule at a time on purpose and tells whether the simulation catches it. Each patch (by default every one in
# tests/proof/breaks) is applied in turn to one scratch copy of this tree, which is built with the preset ("test" by
# default) and run on each seed. Prints a line per patch: its name, the seeds that caught it, and what the first catch
# said. With -k the unbroken tree is run first, which must pass the same seeds. Seeds run RUNS at a time (3), and the
# build takes CMAKE_BUILD_PARALLEL_LEVEL jobs. The "proof" preset, optimised and without sanitizers, runs seeds several
# times faster than "test". The scratch copy stays in $DRELKAN_BREAKS_DIR (/tmp/drelkan-breaks), so that a second run
# builds only what the patches change.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

seeds=6100-6103
events=3000
preset=test
runs=3
unbroken=false
while getopts "s:e:p:j:k" option; do
    case $option in
        s) seeds=$OPTARG ;;
        e) events=$OPTARG ;;
        p) preset=$OPTARG ;;
        j) runs=$OPTARG ;;
        k) unbroken=true ;;
        *) sed -n '2,9p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
patches=()
for patch in "$@"; do patches+=("$(realpath "$patch")"); done
if [ ${#patches[@]} -eq 0 ]; then
    shopt -s nullglob
    patches=("$root"/tests/proof/breaks/*.patch)
fi
first=${seeds%-*}
last=${seeds#*-}

scratch=${DRELKAN_BREAKS_DIR:-/tmp/drelkan-breaks}
tree=$scratch/tree
logs=$scratch/logs
mkdir -p "$tree" "$logs"

# The tree as it is now, uncommitted changes included. A file is copied only where it differs, and then with the time
# of the copy, so that the build redoes what a patch changed and nothing else.
refresh() {
    local file
    while IFS= read -r -d '' file; do
        if [ ! -e "$root/$file" ]; then
            rm -f "$tree/$file"
        elif ! cmp -s "$root/$file" "$tree/$file"; then
            mkdir -p "$(dirname "$tree/$file")"
            cp -P "$root/$file" "$tree/$file"
        fi
    done < <(cd "$root" && git ls-files -co --exclude-standard -z)
}

# Runs each seed and prints "name caught-seeds first-catch".
trial() {
    local name=$1 caught=() said=""
    if ! (cd "$tree" && tools/build.sh "$preset" proof-tests) >"$logs/$name.build" 2>&1; then
        printf '%-40s %s\n' "$name" "does not build (see $logs/$name.build)"
        return
    fi
    for ((seed = first; seed <= last; seed++)); do
        while (($(jobs -rp | wc -l) >= runs)); do wait -n || true; done
        (cd "$tree" && DRELKAN_SEED=$seed DRELKAN_SEEDS=1 DRELKAN_EVENTS=$events \
            "build-$preset/proof-tests" --gtest_filter='Simulation.*') >"$logs/$name.$seed" 2>&1 &
    done
    wait || true
    for ((seed = first; seed <= last; seed++)); do
        local log=$logs/$name.$seed
        grep -q '^\[  PASSED  \] 1 test' "$log" && continue
        caught+=("$seed")
        if [ -z "$said" ]; then
            said=$(grep -m1 -A1 'After [0-9]* events' "$log" | tr '\n' ' ' | cut -c1-160 || true)
        fi
    done
    local count=$((last - first + 1))
    printf '%-40s %d of %d caught: %s  %s\n' "$name" "${#caught[@]}" "$count" "${caught[*]:-none}" "$said"
}

refresh
if $unbroken; then trial unbroken; fi
for patch in "${patches[@]}"; do
    name=$(basename "$patch" .patch)
    refresh
    if ! (cd "$tree" && git apply "$patch") >"$logs/$name.apply" 2>&1; then
        printf '%-40s %s\n' "$name" "does not apply (see $logs/$name.apply)"
        continue
    fi
    trial "$name"
done
refresh
