#!/bin/sh
# Builds the library and morvel-wall (no tests) in build-example/ and runs it
# on the bundled example wall. Extra arguments go to morvel-wall, for example
#   tools/morvel-wall/run-example.sh --svg wall.svg
#   tools/morvel-wall/run-example.sh --json
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-example"
cmake -S "$root" -B "$build" -DMORVEL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target morvel-wall --parallel "$(nproc 2>/dev/null || echo 2)" >/dev/null
exec "$build/tools/morvel-wall/morvel-wall" "$@"
