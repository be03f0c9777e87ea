#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over C++ sources, with the
# compile commands of a configured build (build/, or BUILD_DIR).
#   scripts/tidy.sh                 the .cpp files changed against main
#   scripts/tidy.sh --base REF      ... changed against REF
#   scripts/tidy.sh --all [DIR...]  every .cpp file of the build (or of the folders)
#   scripts/tidy.sh FILE...         those files
# A header is checked through the sources that include it. JOBS (default 2)
# files at a time. A finding fails the script.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing clang-tidy

base=main
all=0
files=()
while [ $# -gt 0 ]; do
    case "$1" in
    --base) base="$2"; shift 2 ;;
    --all) all=1; shift ;;
    *) files+=("$1"); shift ;;
    esac
done

db="$BUILD_DIR/compile_commands.json"
if [ ! -f "$db" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
# The sources a build compiles, relative to the root; generated ones (moc,
# uic, resources) are not ours to fix.
mapfile -t known < <(python3 - "$db" "$ROOT" <<'PY'
import json, os, sys
root = os.path.realpath(sys.argv[2])
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.startswith("..") or rel.split("/")[0].startswith("build") or "_autogen" in rel:
        continue
    print(rel)
PY
)
declare -A compiled=()
for f in "${known[@]}"; do compiled["$f"]=1; done

cd "$ROOT"
if [ $all -eq 1 ]; then
    dirs=("${files[@]}")
    files=()
    for f in "${known[@]}"; do
        if [ ${#dirs[@]} -eq 0 ]; then
            files+=("$f")
        else
            for d in "${dirs[@]}"; do [[ "$f" == "${d%/}/"* ]] && files+=("$f"); done
        fi
    done
elif [ ${#files[@]} -eq 0 ]; then
    changed=$(git diff --name-only --diff-filter=d "$(git merge-base "$base" HEAD)" -- '*.cpp' '*.h')
    # A changed header brings the sources beside it (same name) along.
    for f in $changed; do
        case "$f" in
        *.cpp) files+=("$f") ;;
        *.h) [ -f "${f%.h}.cpp" ] && files+=("${f%.h}.cpp") ;;
        esac
    done
fi

checked=()
for f in "${files[@]}"; do
    f="${f#./}"
    if [ -n "${compiled[$f]:-}" ]; then
        checked+=("$f")
    else
        echo "tidy.sh: $f is not compiled by $BUILD_DIR, skipped" >&2
    fi
done
[ ${#checked[@]} -gt 0 ] || { echo "tidy.sh: nothing to check"; exit 0; }
# Sorted and once each, for a stable report.
mapfile -t checked < <(printf '%s\n' "${checked[@]}" | sort -u)

# The build's precompiled headers are GCC's, which clang cannot read: the
# same headers are handed to clang-tidy as plain forced includes.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$db" "$work" <<'PY'
import hashlib, json, os, shutil, sys
db, work = sys.argv[1], sys.argv[2]
entries = json.load(open(db))
for entry in entries:
    args = entry["command"].split(" ")
    out = []
    for i, arg in enumerate(args):
        if arg == "-Winvalid-pch":
            continue
        if arg.endswith("/cmake_pch.hxx") and i > 0 and args[i - 1] == "-include":
            copy = os.path.join(work, hashlib.sha1(arg.encode()).hexdigest()[:12], "cmake_pch.hxx")
            if not os.path.exists(copy):
                os.makedirs(os.path.dirname(copy))
                shutil.copy(arg, copy)
            arg = copy
        out.append(arg)
    entry["command"] = " ".join(out)
json.dump(entries, open(os.path.join(work, "compile_commands.json"), "w"))
PY

echo "clang-tidy over ${#checked[@]} file(s)"
printf '%s\0' "${checked[@]}" |
    xargs -0 -n 1 -P "${JOBS:-2}" clang-tidy -p "$work" --quiet --warnings-as-errors='*' 2>/dev/null
