#!/usr/bin/env bash
# Takes the README's pictures: starts each program on a virtual screen with fresh user folders,
# captures its window and writes it, scaled down, to docs/screenshots/.
# Usage: scripts/screenshots.sh [folder of the programs, default build/bin]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${1:-$top/build/bin}
out=$top/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/runtime" && chmod 700 "$work/runtime"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
export SDL_AUDIODRIVER=dummy bin out
unset QT_QPA_PLATFORM KL_PROGRAM_DIR

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  shoot() { # program, window class, picture name
    "$bin/$1" >/dev/null 2>&1 & pid=$!
    win=""
    for _ in $(seq 60); do
      win=$(xdotool search --onlyvisible --class "$2" 2>/dev/null | head -1) && [ -n "$win" ] && break
      sleep 0.5
    done
    [ -n "$win" ] || { echo "no window for $1" >&2; kill $pid; exit 1; }
    sleep 4   # let pages and pictures finish drawing
    import -window "$win" "$out/$3.full.png"
    convert "$out/$3.full.png" -resize "640x640>" -strip -colors 128 "PNG8:$out/$3.png"
    rm "$out/$3.full.png"
    kill $pid; wait $pid 2>/dev/null || true
  }
  shoot keyloom keyloom keyloom
  shoot boardwise boardwise boardwise
'
ls -l "$out"
