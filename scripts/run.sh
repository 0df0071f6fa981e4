#!/usr/bin/env bash
# Sets up, builds and starts the typing tutor.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh"
exec "${KL_BUILD_DIR:-$top/build}/bin/keyloom"
