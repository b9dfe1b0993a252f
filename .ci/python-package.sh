#!/usr/bin/env bash
# The Python package installed the two ways users install it, each checked
# from outside the source and build trees: cmake --install (with the package
# under lib/pythonX.Y/site-packages of the prefix and morvel-sweep in bin/),
# and pip install ./python offline into a virtual environment that sees the
# system's numpy and pandas. Expects the README build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
python=/usr/bin/python3
work="$root/build-ci-python"
rm -rf "$work"
mkdir -p "$work/elsewhere"

expected_ph=$(build/tools/morvel-wall/morvel-wall --json |
    "$python" -c 'import json, sys; print(json.load(sys.stdin)["critical"]["pressure"]["HorizontalThrust"])')
check() {  # name, python, morvel-sweep
    local got
    got=$(cd "$work/elsewhere" && "$2" -c "import morvel; print(morvel.analyse(morvel.example_wall()).ph)")
    [ "$got" = "$expected_ph" ] || { echo "$1: PH $got, morvel-wall gives $expected_ph" >&2; exit 1; }
    printf 'FrictionAngle\n30\n34\n' | (cd "$work/elsewhere" && "$3" - -o results.csv --no-progress)
    [ "$(wc -l <"$work/elsewhere/results.csv")" = 3 ] || { echo "$1: morvel-sweep wrote no results" >&2; exit 1; }
    echo "$1: PH $got, morvel-sweep runs"
}

# Installed under the default prefix, the package lands where the system's
# python3 looks; here it goes to a prefix of its own, named on PYTHONPATH.
package_dir=$(sed -n 's/^MORVEL_PYTHON_INSTALL_DIR:STRING=//p' build/CMakeCache.txt)
default_prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' build/CMakeCache.txt)
platlib=$("$python" -c 'import sysconfig; print(sysconfig.get_path("platlib"))')
if [ "$default_prefix/$package_dir" != "$platlib" ]; then
    echo "note: $default_prefix/$package_dir is not $python's $platlib; PYTHONPATH needed" >&2
fi
cmake --install build --prefix "$work/prefix" >/dev/null
PYTHONPATH="$work/prefix/$package_dir" check "cmake --install" "$python" "$work/prefix/bin/morvel-sweep"

"$python" -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" install --quiet --no-index --no-build-isolation ./python
check "pip install ./python" "$work/venv/bin/python" "$work/venv/bin/morvel-sweep"
