#!/usr/bin/env bash
# Start-up of the tutor under a virtual screen: time to the first visible window, to its first
# drawn content, resident memory 3 s later and processor use over the next 10 s.
# Prints "startup <window> window_ms content_ms rss_mb idle_cpu_percent" for the article window
# and the mouse-practice window. Usage: bench/startup.sh [build dir]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${1:-$top/build}"
exe="$build/bin/keyloom"
[ -x "$exe" ] || { echo "no $exe: build first" >&2; exit 1; }
export QTWEBENGINE_DISABLE_SANDBOX=1 SDL_AUDIODRIVER=dummy

measure() { # name wbBackup
  local name=$1 start=$2 home
  home=$(mktemp -d)
  mkdir -p "$home/config/zorq" "$home/run" && chmod 700 "$home/run"
  printf '[Startup]\nwbBackup=%s\n' "$start" > "$home/config/zorq/zorq.ini"
  XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" KL_STARTUP_TRACE=1 \
    python3 - "$exe" "$name" <<'PY'
import os, subprocess, sys, threading, time
exe, name = sys.argv[1], sys.argv[2]
t0 = time.monotonic() * 1000
p = subprocess.Popen([exe], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
marks = {}
both = threading.Event()
def reader():
    for line in p.stdout:
        k, _, v = line.strip().partition(" ")
        if k in ("window_ms", "content_ms"):
            marks[k] = int(v) - t0
            if len(marks) == 2:
                both.set()
threading.Thread(target=reader, daemon=True).start()
both.wait(20)
time.sleep(3)
def rss_mb():
    with open(f"/proc/{p.pid}/status") as f:
        for l in f:
            if l.startswith("VmRSS:"):
                return int(l.split()[1]) / 1024
def cpu_ticks():
    # the tutor and every process it started (the page engine's helpers)
    total = 0
    pids = [p.pid]
    try:
        pids += [int(x) for x in subprocess.run(["pgrep", "-P", str(p.pid)], capture_output=True, text=True).stdout.split()]
    except Exception:
        pass
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                parts = f.read().rsplit(")", 1)[1].split()
                total += int(parts[11]) + int(parts[12])
        except OSError:
            pass
    return total
rss = rss_mb()
c0, w0 = cpu_ticks(), time.monotonic()
time.sleep(10)
c1, w1 = cpu_ticks(), time.monotonic()
hz = os.sysconf("SC_CLK_TCK")
idle = 100.0 * (c1 - c0) / hz / (w1 - w0)
p.terminate()
try:
    p.wait(5)
except subprocess.TimeoutExpired:
    p.kill()
print(f"startup {name} {marks.get('window_ms', -1):.0f} {marks.get('content_ms', -1):.0f} {rss:.1f} {idle:.2f}")
PY
  rm -rf "$home"
}

run() {
  echo "# startup window window_ms content_ms rss_mb idle_cpu_percent"
  measure article 4
  measure mouse-practice 0
}
if [ -n "${DISPLAY:-}" ]; then run; else xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f measure run); top='$top'; exe='$exe'; run"; fi
