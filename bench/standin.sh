# Sourced by the benchmark scripts: the stand-in service of BUILD_DIR.

# start_standin <dir> [stand-in options]: starts it with its certificates and
# output in <dir>, waits (at most 30 s) for its ready line and sets
# standin_pid, origin and ca.
start_standin() {
    local dir="$1"
    shift
    "$BUILD_DIR/standin/lumora-standin" --cert-dir "$dir" "$@" >"$dir/standin.out" 2>&1 &
    standin_pid=$!
    for _ in $(seq 300); do grep -q '^ready ' "$dir/standin.out" && break; sleep 0.1; done
    read -r _ origin _ ca < <(grep '^ready ' "$dir/standin.out")
}
