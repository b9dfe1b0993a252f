#!/bin/sh
# Installs the Debian packages that MorvelDLL needs, and only those that are
# missing: run it as often as you like. It says what it installs, and uses
# sudo when not run as root.
#
#   tools/install-prerequisites.sh           everything the test command needs
#   tools/install-prerequisites.sh example   what building and running the
#                                            example wall (morvel-wall) needs
#   tools/install-prerequisites.sh web       what building and serving the web
#                                            page needs
#
# The README's two commands and CI (.ci/run) call it. To add a package, put it
# on its own line in the list of the group that needs it.
set -eu

# Building the library and morvel-wall.
example_packages="
cmake
ninja-build
g++
nlohmann-json3-dev
libfast-float-dev
libcli11-dev
"

# Building the web page: the analysis compiled to WebAssembly by Debian's
# clang, optimised at link time (llvm's archiver); Node.js serves it (node
# comes with the machine, or Debian's nodejs).
web_packages="
clang
lld
llvm
wasi-libc
libc++-14-dev-wasm32
libc++abi-14-dev-wasm32
libclang-rt-14-dev-wasm32
libfast-float-dev
nlohmann-json3-dev
cmake
ninja-build
"

# Building and running every test (poppler-utils: the calculation sheet's
# printed pages as pictures), the benchmarks, the verification program,
# the Python package and the fuzz target; CI's checks of the installed package.
test_packages="
$example_packages
clang
libclang-rt-dev
pkg-config
binutils
libgtest-dev
libbenchmark-dev
libmpfr-dev
python3
python3-jsonschema
pybind11-dev
python3-dev
python3-numpy
python3-pandas
python3-matplotlib
python3-pytest
python3-dask
poppler-utils
python3-distributed
python3-tqdm
python3-pip
python3-setuptools
python3-wheel
python3-venv
$web_packages
chromium
"

say() { printf 'install-prerequisites: %s\n' "$*" >&2; }

case "${1:-test}" in
    example) wanted=$example_packages ;;
    web) wanted=$web_packages ;;
    test) wanted=$test_packages ;;
    *) say "unknown group '$1' (expected example, web or test)"; exit 2 ;;
esac
group=${1:-test}

# The page's browser tests drive Debian's chromium through playwright-core,
# pinned in web/tests/package-lock.json and installed from the npm registry
# (never a browser download: Debian's chromium is the browser).
install_web_test_packages() {
    [ "$group" = test ] || return 0
    tests_dir="$(dirname "$0")/../web/tests"
    [ -d "$tests_dir/node_modules/playwright-core" ] && return 0
    if ! command -v npm >/dev/null 2>&1; then
        say "npm is missing: install Node.js 18 or later (Debian: nodejs npm) for the web page's tests"
        exit 1
    fi
    say "installing the web page's test packages (npm ci in web/tests)"
    (cd "$tests_dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}
if ! command -v node >/dev/null 2>&1; then
    case " $wanted " in
        *" clang "*) wanted="$wanted nodejs npm" ;;
    esac
fi

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    # shellcheck disable=SC2086 # one word per package
    say "not a Debian system: make sure these (or their equivalents) are installed:" $wanted
    exit 0
fi

missing=""
for package in $wanted; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    if [ "$status" != "installed" ]; then
        case " $missing " in
            *" $package "*) ;;
            *) missing="$missing $package" ;;
        esac
    fi
done
if [ -z "$missing" ]; then
    install_web_test_packages
    exit 0
fi

if [ "$(id -u)" = 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    say "missing:$missing"
    say "installing them needs root or sudo; run this script as root, or install them yourself"
    exit 1
fi

say "installing:$missing"
# env passes the setting through sudo, which clears the environment; the
# lock timeout waits for another installation on the same machine to end.
$as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
# shellcheck disable=SC2086 # one word per package
$as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends $missing >/dev/null
say "installed:$missing"
install_web_test_packages
