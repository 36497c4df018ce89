#!/usr/bin/env bash
# Starts tesouraria-server with a demo sector and user, for trying the
# client on this machine. The demo password is TESOURARIA_DEMO_PASSWORD,
# or "tesouraria" when unset: for demonstrations only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
export TESOURARIA_DEMO_PASSWORD=${TESOURARIA_DEMO_PASSWORD:-tesouraria}
exec "$build/server/tesouraria-server" --demo --db "${TESOURARIA_DB:-$build/tesouraria-demo.db}" "$@"
