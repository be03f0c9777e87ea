#!/usr/bin/env bash
# Runs a test in a network namespace of its own where unprivileged ICMP
# datagram sockets are allowed (net.ipv4.ping_group_range is per namespace),
# so that the datagram road is exercised even where the host forbids it.
# Exits 77 (skipped) where no namespace can be made.
test_binary="$1"; shift
command -v unshare >/dev/null && command -v ip >/dev/null || exit 77
unshare -n true 2>/dev/null || unshare -Urn true 2>/dev/null || exit 77
flags=-n
unshare -n true 2>/dev/null || flags=-Urn
exec unshare $flags sh -c '
    ip link set lo up || exit 77
    echo "0 2147483647" > /proc/sys/net/ipv4/ping_group_range || exit 77
    exec "$@"' sh "$test_binary" "$@"
