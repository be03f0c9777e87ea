#!/usr/bin/env bash
# scripts/leak_owner.awk over sections of ctest's log as a sanitizer run
# writes them: it names a system library only when that library's leaks are
# a test's whole fault.
set -u
awk_file="$(cd "$(dirname "$0")/../../scripts" && pwd)/leak_owner.awk"
root=/src/lumora
failures=0

passed='PASS   : ToastTest::cleanupTestCase()
Totals: 9 passed, 0 failed, 0 skipped, 0 blacklisted, 1754ms
********* Finished testing of ToastTest *********
'
report='=================================================================
==26039==ERROR: LeakSanitizer: detected memory leaks
'
fontconfig_leak='Direct leak of 384 byte(s) in 2 object(s) allocated from:
    #0 0x556d6e8c067e in malloc (/src/lumora/build-asan/tests/framework/test_toast+0xb167e) (BuildId: aa8f)
    #1 0x7fddd0186421  (/lib/x86_64-linux-gnu/libfontconfig.so.1+0x28421) (BuildId: cdc4)
'
fontconfig_symbolised='Indirect leak of 24 byte(s) in 1 object(s) allocated from:
    #0 0x556d6e8c067e in calloc (/src/lumora/build-asan/tests/framework/test_toast+0xb167e)
    #1 0x7fddd0186421 in FcStrCopy (/usr/lib/x86_64-linux-gnu/libfontconfig.so.1+0x28421)
    #2 0x7fddd0180000 in FcConfigParseAndLoad (/usr/lib/x86_64-linux-gnu/libfontconfig.so.1+0x20000)
'
qt_from_ours='Direct leak of 16 byte(s) in 1 object(s) allocated from:
    #0 0x55 in malloc (/src/lumora/build-asan/tests/framework/test_toast+0xb167e)
    #1 0x7f in QArrayData::allocate(unsigned long, unsigned long, unsigned long, QFlags<QArrayData::AllocationOption>) (/lib/x86_64-linux-gnu/libQt5Core.so.5+0x1d0000)
    #2 0x55 in Toast::Toast(QWidget*) /src/lumora/framework/Toast.cpp:40:5
'
ours='Direct leak of 48 byte(s) in 1 object(s) allocated from:
    #0 0x55 in operator new(unsigned long) (/src/lumora/build-asan/tests/framework/test_toast+0xb167e)
    #1 0x55 in Toast::Toast(QWidget*) /src/lumora/framework/Toast.cpp:40:5
'
x11_leak='Direct leak of 64 byte(s) in 1 object(s) allocated from:
    #0 0x55 in malloc (/src/lumora/build-asan/tests/framework/test_toast+0xb167e)
    #1 0x7f  (/lib/x86_64-linux-gnu/libX11.so.6+0x3000)
'
summary='
SUMMARY: AddressSanitizer: 384 byte(s) leaked in 2 allocation(s).
'
failed_check='FAIL!  : ToastTest::closesItselfOnTime() Compared values are not the same
Totals: 8 passed, 1 failed, 0 skipped, 0 blacklisted, 1754ms
'
tracer='Tracer caught signal 11: addr=0x0 pc=0x0 sp=0x0
==1==LeakSanitizer has encountered a fatal error.
'

# name | expected | section
check() {
    local name="$1" expected="$2" section="$3" got
    got=$(printf '%s' "$section" | awk -v root="$root" -f "$awk_file")
    if [ "$got" != "$expected" ]; then
        echo "FAIL: $name: expected '$expected', got '$got'"
        failures=$((failures + 1))
    else
        echo "PASS: $name"
    fi
}

check "fontconfig's leak alone" libfontconfig.so.1 "$passed$report$fontconfig_leak$summary"
check "two leaks of one library, symbolised" libfontconfig.so.1 \
    "$passed$report$fontconfig_leak$fontconfig_symbolised$summary"
check "a Qt allocation made by our code" "" "$passed$report$qt_from_ours$summary"
check "our own leak" "" "$passed$report$ours$summary"
check "one system leak beside ours" "" "$passed$report$fontconfig_leak$ours$summary"
check "leaks of two libraries" "" "$passed$report$fontconfig_leak$x11_leak$summary"
check "a failed check as well" "" "$failed_check$report$fontconfig_leak$summary"
check "the tracer died" "" "$passed$tracer"
check "no leak reported" "" "$passed"
check "a sanitizer error besides" "" \
    "$passed==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x1
$report$fontconfig_leak$summary"

[ "$failures" -eq 0 ]
