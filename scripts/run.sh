#!/usr/bin/env bash
# Builds Plometa (installing missing Debian packages first) and starts the
# windowed program; arguments go to the program (a .cwd file to open).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/release" -j"$(nproc)" --target plometa plometa-solve
exec "$root/build/release/app/plometa" "$@"
