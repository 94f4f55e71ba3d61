#!/usr/bin/env bash
# tools/install-packages.sh [PACKAGE...]
# Installs those of the project's Debian 12 packages, and of the ones named, that are missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build mold pkg-config clang-format
    libboost1.81-dev libfmt-dev libre2-dev libsqlite3-dev libtomlplusplus-dev rapidjson-dev
    libcli11-dev libssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    "$@"
)

if ! command -v dpkg-query >/dev/null; then
    echo "This is not a Debian system; assuming that it has the likes of: ${packages[*]}" >&2
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query --show --showformat='${db:Status-Status}\n' "$package" 2>/dev/null || true)
    grep -qx installed <<<"$status" || missing+=("$package")
done
((${#missing[@]})) || exit 0

asRoot=()
((EUID == 0)) || asRoot=(sudo)

echo "Installing ${missing[*]}" >&2
"${asRoot[@]}" apt-get update
"${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install --yes --no-install-recommends "${missing[@]}"
