#!/usr/bin/env bash
# Builds the logic libraries, their tests and the fuzz targets with AddressSanitizer, LeakSanitizer
# and UndefinedBehaviorSanitizer (clang, its own build folder), and runs those tests: any report
# stops its test and fails it. Tests that load the browser engine are not part of this build.
# Extra arguments go to cmake's configure step.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
builddir="${KL_SANITIZE_BUILD_DIR:-$top/build-asan}"
CC=clang CXX=clang++ cmake -S "$top" -B "$builddir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKL_FUZZ=ON -DKL_WIDGETS=OFF "$@" >/dev/null
# The data generators run during the build, instrumented too: their memory errors stop the build,
# but leaks of a program that ends right away are not what this build looks for.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" cmake --build "$builddir" -j"$(nproc)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd "$builddir"
ctest --output-on-failure -j"$(nproc)"
