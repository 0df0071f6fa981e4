#!/usr/bin/env bash
# Installs everything the build and the tests need on Debian 12 (run as root). Quick and silent
# when everything is already there.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps="$top/.deps"
mkdir -p "$deps"

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# --- Debian packages -------------------------------------------------------------------------
mapfile -t wanted < <(grep -v '^\s*#' "$top/scripts/apt-packages.txt" | sed '/^\s*$/d')
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# npm comes with Debian's nodejs packages unless the machine already has a node of its own
if ! command -v npm >/dev/null 2>&1; then
  echo "setup: installing nodejs and npm"
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends nodejs npm
fi

# --- the 98 table from bookworm-backports, without touching the machine's apt sources -----------
wubi98="$deps/wubi98"
if [ ! -f "$wubi98/usr/share/libime/table/wubi98.main.dict" ] && ! ls "$wubi98"/usr/share/fcitx5/table/wubi98*.main.dict >/dev/null 2>&1; then
  echo "setup: fetching fcitx5-table-wubi98 from bookworm-backports"
  bp="$deps/apt-backports"
  mkdir -p "$bp/lists/partial" "$bp/cache/archives/partial" "$bp/debs"
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-backports main" > "$bp/sources.list"
  aptopts=(-o "Dir::Etc::SourceList=$bp/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
           -o "Dir::State::Lists=$bp/lists" -o "Dir::Cache=$bp/cache" -o "APT::Sandbox::User=root")
  apt-get "${aptopts[@]}" update -q >/dev/null
  (cd "$bp/debs" && apt-get "${aptopts[@]}" download fcitx5-table-wubi98 >/dev/null)
  rm -rf "$wubi98" && mkdir -p "$wubi98"
  dpkg-deb -x "$bp"/debs/fcitx5-table-wubi98_*.deb "$wubi98"
fi

# --- npm packages (data only) ---------------------------------------------------------------------
npmdir="$deps/npm"
mkdir -p "$npmdir"
if [ -f "$top/scripts/npm-packages.txt" ]; then
  mapfile -t npmwanted < <(grep -v '^\s*#' "$top/scripts/npm-packages.txt" | sed '/^\s*$/d')
  npmmissing=()
  for spec in "${npmwanted[@]}"; do
    name="${spec%@*}"
    [ -z "$name" ] && name="$spec"
    [ -d "$npmdir/node_modules/$name" ] || npmmissing+=("$spec")
  done
  if [ ${#npmmissing[@]} -gt 0 ]; then
    echo "setup: npm install ${npmmissing[*]}"
    [ -f "$npmdir/package.json" ] || echo '{"name":"keyloom-data-deps","private":true}' > "$npmdir/package.json"
    (cd "$npmdir" && npm install --no-audit --no-fund --loglevel=error "${npmmissing[@]}")
  fi
fi
