#!/bin/sh
# Installs what is missing, builds the library and morvel-wall (no tests) in
# build-example/ with Ninja, as the test build does, and runs morvel-wall on
# the bundled example wall. Progress goes to standard error, so that standard
# output holds only morvel-wall's own. Extra arguments go to morvel-wall, e.g.
#   tools/morvel-wall/run-example.sh --svg wall.svg
#   tools/morvel-wall/run-example.sh --json
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-example"
say() { printf 'run-example: %s\n' "$*" >&2; }

"$root/tools/install-prerequisites.sh" example

# A folder configured earlier with another generator cannot switch to Ninja.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
    say "removing build-example/, configured with another generator"
    rm -rf "$build"
fi
say "configuring build-example/ (CMake, Ninja, Release)"
cmake -S "$root" -B "$build" -G Ninja -DMORVEL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
say "building the library and morvel-wall (the first build takes a little while)"
cmake --build "$build" --target morvel-wall --parallel 2 >&2
say "running morvel-wall $*"
exec "$build/tools/morvel-wall/morvel-wall" "$@"
