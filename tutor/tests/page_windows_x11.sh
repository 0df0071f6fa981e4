#!/usr/bin/env bash
# The tutor on a real X server, as a user meets it: started in each window without a web page,
# it switches to the mouse-practice and download pages (both orders) and must survive the
# browser engine starting late; then SIGTERM, after a sound has opened the audio output, must end
# it cleanly with the last window choice stored.
# Usage: page_windows_x11.sh <keyloom>   (run it inside xvfb-run or another X session)
set -u
exe=${1:?keyloom executable}
[ -n "${DISPLAY:-}" ] || { echo "no X display"; exit 1; }
# the outer environment may ask Qt for its offscreen platform; this test is about X
export QT_QPA_PLATFORM=xcb
export SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL [$case]: $*"
    failures=$((failures + 1))
}

# the visible top-level window of the process (the six main windows are separate top levels)
visible_window() {
    timeout 20 xdotool search --sync --onlyvisible --pid "$1" --name '^Keyloom' 2>/dev/null | tail -1
}

# clicks menu-bar tab i of the visible window: the tabs are 61 px wide, 64 px apart, from x = 8
click_tab() {
    local pid=$1 tab=$2 win
    win=$(visible_window "$pid") || true
    [ -n "$win" ] || { fail "no visible window before tab $tab"; return 1; }
    xdotool mousemove --window "$win" $((38 + 64 * tab)) 24 click 1
}

alive_after() {
    local pid=$1 secs=$2 what=$3
    sleep "$secs"
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        fail "died after $what (exit $?)"
        return 1
    fi
}

for start in 1 2 3 4; do
    for order in "0 5" "5 0"; do
        case="start $start, then tabs $order"
        before=$failures
        home=$work/$start-${order// /}
        mkdir -p "$home/config/zorq" "$home/data" "$home/run"
        chmod 700 "$home/run"
        printf '[Startup]\nwbBackup=%s\n' "$start" >"$home/config/zorq/zorq.ini"
        XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run \
            SDL_DISKAUDIOFILE=$home/audio.raw "$exe" >"$home/log" 2>&1 &
        pid=$!
        win=$(visible_window "$pid") || true
        if [ -z "$win" ]; then
            fail "no window"
            kill -KILL "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            continue
        fi
        if [ "$start" = 3 ]; then
            # a wrong answer in the practice window plays a sound, which opens the audio output
            # (keys sent to a window directly are ignored; the pointer gives the window the focus)
            xdotool mousemove --window "$win" 400 300 sleep 0.5 type qxv
            for _ in $(seq 150); do [ -e "$home/audio.raw" ] && break; sleep 0.1; done
            [ -e "$home/audio.raw" ] || fail "the wrong answer opened no audio output"
        fi
        ok=1
        for tab in $order; do
            click_tab "$pid" "$tab" && alive_after "$pid" 6 "opening tab $tab" || { ok=0; break; }
        done
        if [ $ok = 1 ]; then
            last=${order##* }
            grep -q "^wbBackup=$last\$" "$home/config/zorq/zorq.ini" || fail "wbBackup not stored as $last"
            kill -TERM "$pid"
            for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
            if kill -0 "$pid" 2>/dev/null; then
                fail "still running 10 s after SIGTERM"
                kill -KILL "$pid"
            fi
            wait "$pid"
            rc=$?
            [ $rc = 0 ] || fail "ended with $rc after SIGTERM"
        else
            kill -KILL "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
        if grep -q "AA_ShareOpenGLContexts" "$home/log"; then
            grep "AA_ShareOpenGLContexts" "$home/log"
            fail "the browser engine complained about its GL contexts"
        fi
        [ $failures = "$before" ] || sed 's/^/    /' "$home/log" | tail -20
        echo "done [$case]"
    done
done
[ $failures = 0 ] && echo "all page windows opened" || echo "$failures failure(s)"
exit $((failures > 0))
