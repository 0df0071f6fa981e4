#!/usr/bin/env bash
# Configures and builds everything into build/ (extra arguments go to cmake's configure step).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
builddir="${KL_BUILD_DIR:-$top/build}"
cmake -S "$top" -B "$builddir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$builddir" -j"$(nproc)"
