#!/usr/bin/env bash
# Runs a test in a network namespace of its own, made here:
#   - loopback up, and nothing routed off the machine;
#   - unprivileged ICMP datagram sockets allowed (net.ipv4.ping_group_range is
#     per namespace), so that their road is exercised even where the host
#     forbids them;
#   - the documentation network 203.0.113.0/24 (TEST-NET-3) routed to a
#     virtual link whose far end is down: a packet to it is sent and dropped
#     in the namespace, never answered, never off the machine. The test learns
#     it from LUMORA_UNANSWERED_NET;
#   - for a test that asks by LUMORA_NETNS_SECOND_ADDRESS (an IPv4 address of
#     a private network), that address on the namespace's loopback interface:
#     an address of this machine that is not a loopback address (dummy
#     interfaces need a kernel module that containers often lack). The test
#     learns it from LUMORA_SECOND_ADDRESS.
# Where no namespace can be made, or a person watches on a display of their
# own, the test runs as it is, without those variables, and skips what needs them.
# Usage: run_in_netns.sh <test executable> [arguments...]
set -u

setup='
    ip link set lo up &&
    echo "0 2147483647" > /proc/sys/net/ipv4/ping_group_range &&
    ip link add lumora0 type veth peer name lumora1 &&
    ip link set lumora0 up &&
    ip route add 203.0.113.0/24 dev lumora0 || exit 77
    export LUMORA_UNANSWERED_NET=203.0.113.0/24
    if [ -n "${LUMORA_NETNS_SECOND_ADDRESS:-}" ]; then
        ip address add "$LUMORA_NETNS_SECOND_ADDRESS/32" dev lo || exit 77
        export LUMORA_SECOND_ADDRESS="$LUMORA_NETNS_SECOND_ADDRESS"
    fi
    exec "$@"'

# A person watching on a display of their own (LUMORA_TEST_DISPLAY) may reach
# it over the network, which a namespace of its own would cut off.
if [ -z "${LUMORA_TEST_DISPLAY:-}" ] && command -v unshare >/dev/null && command -v ip >/dev/null; then
    for flags in -n -Urn; do
        if unshare $flags sh -c "$setup" sh true 2>/dev/null; then
            exec unshare $flags sh -c "$setup" sh "$@"
        fi
    done
fi
echo "run_in_netns.sh: running without a network namespace of its own" >&2
exec "$@"
