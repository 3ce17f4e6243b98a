#!/usr/bin/env bash
# Installs what is missing, builds, and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: starting vyxgen on a virtual one (xvfb-run)." >&2
    exec xvfb-run -a build/bin/vyxgen
fi
exec build/bin/vyxgen
