#!/usr/bin/env bash
# Fails when a file includes a header of a higher layer. The linker notices only those from which something is called.
set -euo pipefail
cd "$(dirname "$0")/../server"

# From the top down; the files directly in scripts/ stand above them all.
layers=(
    events
    "chat commands menu party rules quests instancing upkeep"
    "player world recordstore cell logic database"
    locales core records host lib
)

status=0
forbidden='(standin|examples)/'
grep -nHE "^#include \"($forbidden)" scripts/*.{h,cpp} && status=1
forbidden+='|[A-Za-z]+\.h"'
for layer in "${layers[@]}"; do
    for folder in $layer; do
        [[ -d $folder ]] || folder=scripts/$folder
        grep -rnE "^#include \"($forbidden)" "$folder" && status=1
    done
    forbidden+="|(${layer// /|})/"
done

((status == 0)) || echo "These includes go against the order of the layers; see docs/architecture.md." >&2
exit "$status"
