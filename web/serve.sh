#!/usr/bin/env bash
# Builds the web page and serves it on 127.0.0.1 (port 8080, or the first
# argument; 0 picks a free one), printing its URL. The build's progress is
# shown as it goes (on standard error).
set -euo pipefail
cd "$(dirname "$0")/.."
site=$(web/build.sh)
exec node web/tools/serve.mjs "$site" --port "${1:-8080}"
