#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a scratch root and starts both
# programs from there, as their menu entries do, on a virtual screen: each must show its window
# and still be running a few seconds later.
# Usage: test-package.sh <build folder> <scratch folder>
set -euo pipefail
build=$1
work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/out" "$work/root" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
if ! (cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log" >&2
  fail "cpack"
fi
deb=$(ls "$work"/out/keyloom_*.deb)
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

# Dependencies: the libraries found by dpkg-shlibdeps and the data the programs read at run time.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libc6 libqt6widgets6 libqt6webenginecore6 libqt6webenginecore6-bin libsdl2-mixer-2.0-0 \
         libespeak-ng1 fonts-wqy-microhei fonts-arphic-uming timgm6mb-soundfont espeak-ng-data \
         qt6-translations-l10n; do
  grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "the package does not depend on $p"
done

dpkg-deb -x "$deb" "$work/root"
root="$work/root"
lib="$root/usr/lib/keyloom"
for f in "$lib/keyloom" "$lib/boardwise" "$lib/libkeyloom-browser.so" "$lib/.keyloom-data" "$lib/wbtxt.dll" \
         "$lib/chesshelp.html" "$root/usr/share/applications/net.zorq.keyloom.desktop" \
         "$root/usr/share/applications/net.zorq.boardwise.desktop" \
         "$root/usr/share/metainfo/net.zorq.keyloom.metainfo.xml" \
         "$root/usr/share/icons/hicolor/scalable/apps/net.zorq.boardwise.svg"; do
  [ -e "$f" ] || fail "missing ${f#"$root"}"
done
for program in keyloom boardwise; do
  [ "$(readlink "$root/usr/bin/$program")" = "../lib/keyloom/$program" ] || fail "usr/bin/$program is not a link into usr/lib/keyloom"
done
for tool in wubi-dump wbime-try ime_lookup chess-bench article-judge-bench; do
  [ ! -e "$lib/$tool" ] || fail "the developer tool $tool is in the package"
done
for id in net.zorq.keyloom net.zorq.boardwise; do
  for size in 16 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "icon ${png#"$root"} is not ${size}x${size}"
  done
done
if readelf -d "$lib/keyloom" | grep -Eq 'R(UN)?PATH'; then fail "keyloom keeps a build-tree search path"; fi

# Start both programs from the unpacked root the way the menu entries do, with their own user
# folders and no way back into the build tree.
exec_of() { sed -n 's/^Exec=//p' "$root/usr/share/applications/$1.desktop"; }
export PATH="$root/usr/bin:$PATH"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy
unset KL_PROGRAM_DIR QT_QPA_PLATFORM
tutor=$(exec_of net.zorq.keyloom)
chess=$(exec_of net.zorq.boardwise)
[ "$(command -v "$tutor")" = "$root/usr/bin/keyloom" ] || fail "Exec=$tutor does not start the unpacked tutor"
[ "$(command -v "$chess")" = "$root/usr/bin/boardwise" ] || fail "Exec=$chess does not start the unpacked chess game"

export tutor chess work
# A server number of its own: a server another test has just ended on :99 may still be removing
# its socket when a new one starts there, and a client starting late then finds no display.
xvfb-run -a -n 170 -s "-screen 0 1280x1024x24" bash -c '
  set -u
  $tutor >"$work/tutor.log" 2>&1 & tp=$!
  $chess >"$work/chess.log" 2>&1 & cp=$!
  status=0
  for _ in $(seq 40); do
    xdotool search --onlyvisible --class keyloom >/dev/null 2>&1 && xdotool search --onlyvisible --class boardwise >/dev/null 2>&1 && break
    sleep 0.5
  done
  xdotool search --onlyvisible --class keyloom >/dev/null 2>&1 || { echo "FAIL: no tutor window" >&2; status=1; }
  xdotool search --onlyvisible --class boardwise >/dev/null 2>&1 || { echo "FAIL: no chess window" >&2; status=1; }
  sleep 3
  kill -0 $tp 2>/dev/null || { echo "FAIL: the tutor ended" >&2; status=1; }
  kill -0 $cp 2>/dev/null || { echo "FAIL: the chess game ended" >&2; status=1; }
  kill $tp $cp 2>/dev/null
  wait $tp $cp 2>/dev/null
  exit $status
' || { echo "--- tutor output"; tail -20 "$work/tutor.log"; echo "--- chess output"; tail -20 "$work/chess.log"; fail "the programs did not start from the package"; }
echo "both programs ran from the package"
