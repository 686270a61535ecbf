#!/bin/bash
# Exit statuses and messages of velmo-lzfse and velmo-pack as a build script or a person sees them.
# usage: cli_test.sh VELMO_LZFSE VELMO_PACK VECTOR_DIR
set -u
lzfse=$1 pack=$2 vectors=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS STDERR_PATTERN COMMAND...: the command exits with STATUS and its stderr matches.
expect() {
    local status=$1 pattern=$2
    shift 2
    "$@" >"$work/stdout" 2>"$work/stderr"
    local got=$?
    [ "$got" -eq "$status" ] || fail "$* exited $got, not $status"
    grep -q -- "$pattern" "$work/stderr" || fail "$*: stderr lacks '$pattern': $(cat "$work/stderr")"
}

# velmo-lzfse: files and pipes, the reference stream byte for byte, errors.
"$lzfse" -encode -i "$vectors/text-4096.bin" -o "$work/text.lzfse" || fail "encode to file"
cmp -s "$work/text.lzfse" "$vectors/text-4096.lzfse" || fail "encode differs from the reference stream"
"$lzfse" -decode <"$vectors/js-300k.lzfse" | cmp -s - "$vectors/js-300k.bin" || fail "decode through a pipe"
: | "$lzfse" -encode | "$lzfse" -decode | cmp -s - /dev/null || fail "empty input round trip"
expect 1 "not a valid LZFSE stream" "$lzfse" -decode -i "$vectors/bad-lzvn-udef.lzfse" -o "$work/out"
[ ! -e "$work/out" ] || fail "a failed decode left an output file"
expect 1 "not a valid LZFSE stream" "$lzfse" -decode -i "$vectors/bad-empty.lzfse"
expect 1 "cannot read" "$lzfse" -decode -i "$work/absent"
expect 1 "usage:" "$lzfse"
expect 1 "usage:" "$lzfse" -encode -decode
expect 1 "usage:" "$lzfse" -encode -i

# velmo-pack: a pack, a check, a refused link, a failed check.
mkdir -p "$work/scene/tessary" "$work/elsewhere"
echo "<!doctype html>" >"$work/scene/tessary/index.html"
"$pack" "$work/scene" "$work/packs" >"$work/stdout" 2>&1 || fail "pack: $(cat "$work/stdout")"
grep -q "^tessary/index.html -> ac97c35d7d07f8e90888aba970e1c55f0efa8816932bda6a205ac281751ddb09.pack$" \
    "$work/stdout" || fail "pack report: $(cat "$work/stdout")"
"$pack" --check "$work/scene" "$work/packs" >/dev/null || fail "check of a fresh packing"
echo junk >"$work/packs/ac97c35d7d07f8e90888aba970e1c55f0efa8816932bda6a205ac281751ddb09.pack"
expect 1 "tessary/index.html" "$pack" --check "$work/scene" "$work/packs"
echo secret >"$work/elsewhere/secret"
ln -s "$work/elsewhere/secret" "$work/scene/leak"
expect 1 "outside the scene folder" "$pack" "$work/scene" "$work/packs"
expect 1 "usage:" "$pack" "$work/scene"
expect 1 "usage:" "$pack" --bogus "$work/scene" "$work/packs"

[ "$failures" -eq 0 ] && echo "all CLI checks passed"
exit $((failures > 0))
