#!/usr/bin/env bash
# Builds the optimised stand-in host and runs it with the given arguments. What they leave open is filled in: the
# example script, the project's folder `data`, and the settings that ship.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)

"$root/tools/build.sh" release drelkan-host

data=(--data "$root/data")
settings=(--settings "$root/server/scripts")
script=("$root/examples/tour.jsonl")

previous=
for argument; do
    case $previous in
        --data | --settings | --now)
            previous=
            continue
            ;;
    esac
    case $argument in
        --data | --data=*) data=() ;;
        --settings | --settings=*) settings=() ;;
        -?*) ;;
        *) script=() ;;
    esac
    previous=$argument
done

exec "$root/build/drelkan-host" "${data[@]}" "${settings[@]}" "${script[@]}" "$@"
