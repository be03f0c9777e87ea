#!/usr/bin/env bash
# Writes the dispatcher fuzzer's seeds from the stand-in's own replies: one
# file per category, its first byte the category less 4, its second the
# popups' answers (a bit each, first popup lowest), then the body.
#   fuzz/make_dispatch_corpus.sh <lumora-standin program>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$here/dispatch_corpus"
mkdir -p "$out"
log="$(mktemp)"
"$1" --port 0 >"$log" &
pid=$!
trap 'kill "$pid"; rm -f "$log"' EXIT
for _ in $(seq 100); do grep -q '^ready' "$log" && break; sleep 0.1; done
origin="$(awk '/^ready/ {print $2}' "$log")"
ca="$(awk '/^ready/ {print $4}' "$log")"

seed() { # category method path
    local name="$out/$1_$(echo "$3" | tr '/' '_')"
    printf "\\x$(printf '%02x' $(($1 - 4)))\\x00" >"$name"
    curl -s --cacert "$ca" -X "$2" "$origin/orvessa/$3" >>"$name"
}
seed 8 POST user/login/phone
seed 11 POST user/logout
seed 13 GET user/login/wechat/auth
seed 14 GET user/login/auth/info
seed 17 GET user/user/info
seed 22 GET user/user/balance
seed 34 GET machine/getNetWorkServer
seed 42 POST product/products
seed 45 GET product/deploy_detail
seed 72 GET user/get_viprules
seed 73 GET user/information
seed 75 GET index/index/banner
seed 76 GET index/index/notice
seed 77 GET index/version
seed 82 GET index/popup_window_activity
seed 103 GET game_library/games
# Failed replies with codes the shared handling knows (every popup answered
# yes), and bodies that are no envelope.
for code in -1 40002 40010 50001 50009 50012 60003 0; do
    printf '\x47\xff{"status":"fail","code":%s,"message":"失败"}' "$code" >"$out/75_fail_$code"
done
printf '\x0d\x00not json' >"$out/17_not_json"
printf '\x47\x00{"status":"success","data":[{"bannerUrl":"ftp://x/y.png","materialUrl":7}]}' >"$out/75_odd_banner"
