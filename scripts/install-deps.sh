#!/bin/sh
# Installs the Debian 12 packages Quorvane needs to build, run and test.
# Safe to run again: packages already installed are skipped, and nothing
# is fetched when everything is present.
set -eu

PACKAGES="
build-essential
cmake
ninja-build
ccache
pkg-config
libwxgtk3.2-dev
libboost1.74-dev
libboost-filesystem1.74-dev
libboost-system1.74-dev
libboost-thread1.74-dev
libboost-regex1.74-dev
libboost-date-time1.74-dev
libboost-iostreams1.74-dev
libxerces-c-dev
xsdcxx
libocct-foundation-dev
libocct-modeling-data-dev
libocct-modeling-algorithms-dev
libtbb-dev
lib3ds-dev
libglew-dev
libgl-dev
libglu1-mesa-dev
libsqlite3-dev
libcurl4-openssl-dev
libuemf-dev
libavformat-dev
libavcodec-dev
libavutil-dev
libgtest-dev
libgmock-dev
libbenchmark-dev
fonts-liberation
xvfb
xauth
"

# Extra packages for optional targets: `install-deps.sh fuzz` adds clang
# for the fuzz targets, `install-deps.sh bench` the peer library the
# polygon benchmarks compare against.
for extra in "$@"; do
    case "$extra" in
        fuzz) PACKAGES="$PACKAGES clang" ;;
        bench) PACKAGES="$PACKAGES libpolyclipping-dev" ;;
        *) echo "install-deps.sh: unknown option $extra" >&2; exit 2 ;;
    esac
done

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
