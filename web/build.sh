#!/usr/bin/env bash
# Builds the web page: the wall analysis compiled to WebAssembly and the site
# around it, in build-wasm/web/site (or $MORVEL_WEB_BUILD/web/site).
# Installs what is missing first (Debian's clang, lld and the wasm32 C and C++
# libraries: tools/install-prerequisites.sh web). Its progress goes to
# standard error, the folder alone to standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-prerequisites.sh web
build=${MORVEL_WEB_BUILD:-build-wasm}
if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "web/build.sh: configuring the WebAssembly build in $build" >&2
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/wasm32-wasi.cmake \
        -DCMAKE_BUILD_TYPE=Release >&2
fi
echo "web/build.sh: building the page's module and site (a minute or two the first time)" >&2
cmake --build "$build" -j2 --target morvel_web_site >&2
echo "$build/web/site"
