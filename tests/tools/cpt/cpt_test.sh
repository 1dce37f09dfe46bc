#!/usr/bin/env bash
# Runs tessarion-cpt end to end: round trips, damaged containers, refusals, atomic output.
set -u
tool="$(realpath "$1")"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_ok() { "$@" 2>err.txt || fail "exit $? from: $* ($(cat err.txt))"; }
# Runs the command, wants a non-zero status and a message containing $1.
expect_error() {
    local want="$1"; shift
    if "$@" 2>err.txt; then fail "succeeded: $*"; return; fi
    grep -q -- "$want" err.txt || fail "message for: $* was '$(cat err.txt)', wanted '$want'"
}

head -c 100000 /dev/urandom > big.bin
printf 'Info{\nversion=3\n}\n' > small.txt
: > empty.bin
printf '12345678' > eight.bin

for f in big.bin small.txt empty.bin eight.bin; do
    expect_ok "$tool" seal "$f" "$f.cpt"
    size=$(stat -c %s "$f"); sealed=$(stat -c %s "$f.cpt")
    [ "$sealed" -eq $(( (size + 3 + 7) / 8 * 8 )) ] || fail "$f sealed to $sealed bytes"
    cmp -s "$f" "$f.cpt" && fail "$f.cpt holds the plain bytes"
    expect_ok "$tool" open "$f.cpt" "$f.out"
    cmp -s "$f" "$f.out" || fail "$f did not round-trip"
done

# The user key is not the container key, and one user's key does not open another's file.
expect_ok "$tool" --user alice seal small.txt alice.sav
cmp -s small.txt.cpt alice.sav && fail "user key sealed like the container key"
expect_ok "$tool" open --user alice alice.sav alice.out
cmp -s small.txt alice.out || fail "user key round trip"
expect_error "not a valid container" "$tool" --user bob open alice.sav bob.out
expect_error "not a valid container" "$tool" open alice.sav plain.out
[ -e bob.out ] && fail "a failed open wrote its output"
expect_ok "$tool" --user "" seal small.txt nobody.sav
expect_ok "$tool" --user "" open nobody.sav nobody.out
cmp -s small.txt nobody.out || fail "empty user id round trip"

# Damaged and truncated containers fail and leave an existing output alone.
cp big.bin.cpt damaged.cpt
printf '\x01' | dd of=damaged.cpt bs=1 seek=5000 conv=notrunc status=none
printf 'keep me' > kept.out
expect_error "not a valid container" "$tool" open damaged.cpt kept.out
[ "$(cat kept.out)" = "keep me" ] || fail "failed open replaced its output"
head -c 99997 big.bin.cpt > truncated.cpt
expect_error "not a valid container" "$tool" open truncated.cpt truncated.out
expect_error "not a valid container" "$tool" open empty.bin empty.out
expect_error "cannot open" "$tool" open missing.cpt missing.out

# The input is never the output: same path, another spelling, a hard link.
cp small.txt same.txt
expect_error "refusing to overwrite" "$tool" seal same.txt same.txt
expect_error "refusing to overwrite" "$tool" seal same.txt ./same.txt
ln same.txt link.txt
expect_error "refusing to overwrite" "$tool" seal same.txt link.txt
cmp -s small.txt same.txt || fail "refused run changed its input"

# Output into a sub-folder, replacing an older file; no temporary file stays behind.
mkdir sub
printf 'old' > sub/out.cpt
expect_ok "$tool" seal small.txt sub/out.cpt
expect_ok "$tool" open sub/out.cpt sub/out.txt
cmp -s small.txt sub/out.txt || fail "sub-folder round trip"
leftovers=$(find . -name '*.tessarion-tmp-*' -o -name '.*.??????')
[ -z "$leftovers" ] || fail "temporary files left: $leftovers"

# New files get the usual permissions less the umask; a failed write says which file.
(umask 027 && "$tool" seal small.txt masked.cpt) || fail "seal under umask 027"
[ "$(stat -c %a masked.cpt)" = 640 ] || fail "masked.cpt has mode $(stat -c %a masked.cpt)"
expect_error "cannot write nofolder/out.cpt" "$tool" seal small.txt nofolder/out.cpt

# Only a regular file at OUT is replaced: a pipe, links (to a file, to nothing) and a folder
# are refused with status 1 before anything is read or written, and stay as they were.
printf 'target' > target.txt
mkfifo fifo.out
ln -s target.txt link.out
ln -s nowhere dangling.out
mkdir folder.out
for out in fifo.out link.out dangling.out folder.out; do
    for mode in seal open; do
        input=small.txt; [ "$mode" = open ] && input=small.txt.cpt
        status=0; "$tool" "$mode" "$input" "$out" 2>err.txt || status=$?
        [ "$status" -eq 1 ] || fail "$mode into $out exited $status"
        grep -q "not a regular file" err.txt || fail "$mode into $out said '$(cat err.txt)'"
    done
done
[ -p fifo.out ] || fail "the pipe was replaced"
[ "$(readlink link.out)" = target.txt ] || fail "the link was replaced"
[ "$(cat target.txt)" = target ] || fail "the link's target was written"
[ "$(readlink dangling.out)" = nowhere ] || fail "the dangling link was replaced"
[ -e nowhere ] && fail "the dangling link was followed"
[ -d folder.out ] && [ -z "$(ls -A folder.out)" ] || fail "the folder was changed"

# An input too large for any container is refused by its size before it is read. A sparse
# 3 GiB file costs no disk space; under a 1 GiB memory limit, reading it whole would fail.
# Sanitizer builds reserve more address space than that, so they run without the limit.
truncate -s 3G huge.bin
memory_limit=1048576
ldd "$tool" | grep -q libasan && memory_limit=unlimited
for mode in seal open; do
    status=0
    (ulimit -v "$memory_limit" && exec timeout 60 "$tool" "$mode" huge.bin huge.out) \
        2>err.txt || status=$?
    [ "$status" -eq 1 ] || fail "$mode of a 3 GiB input exited $status ($(cat err.txt))"
    grep -q "huge.bin is too large" err.txt || fail "$mode of 3 GiB said '$(cat err.txt)'"
    [ -e huge.out ] && fail "$mode of a 3 GiB input wrote its output"
done
rm -f huge.bin

# Usage errors.
expect_error "usage" "$tool" seal onlyone
expect_error "usage" "$tool" wrap a b
expect_error "needs an id" "$tool" seal a b --user

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "tessarion-cpt: all checks passed"
