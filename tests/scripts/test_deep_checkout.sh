#!/usr/bin/env bash
# A test run with its per-user folders where a checkout at least 120
# characters deep puts them must still pass: libraries that Qt loads at
# start-up may not lose memory over a long path (fontconfig 2.14 does, see
# scripts/lsan.supp), and a socket's path has a bound of 107 bytes.
# Usage: test_deep_checkout.sh <test name> <command> [arguments...]
set -u
name="$1"
shift

base="$PWD/deep"
checkout="$base"
while [ "${#checkout}" -lt 120 ]; do
    checkout="$checkout/deeper"
done
home="$checkout/build-asan/test-home/$name"
rm -rf "$base"
mkdir -p "$home/config" "$home/cache" "$home/data" "$home/tmp"
echo "per-user folders in $home (${#home} characters)"

cd "$home"
XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" TMPDIR="$home/tmp" "$@"
status=$?
cd / && rm -rf "$base"
exit "$status"
