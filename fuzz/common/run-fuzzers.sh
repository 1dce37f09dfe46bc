#!/usr/bin/env bash
# `make fuzz`: builds every harness with clang and libFuzzer in FUZZ_BUILD, seeds each corpus
# from the normal build's replay programs, then fuzzes each harness for SECONDS.
# Usage: run-fuzzers.sh BUILD FUZZ_BUILD JOBS SECONDS
set -euo pipefail
build="$1" fuzz_build="$2" jobs="$3" seconds="$4"
flags="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer"

cmake -S . -B "$fuzz_build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARION_FUZZ=ON \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$fuzz_build" -j "$jobs" --target tessarion_fuzzers

status=0
for fuzzer in "$fuzz_build"/fuzz/*/fuzz_*; do
    [ -x "$fuzzer" ] && [ -f "$fuzzer" ] || continue
    name="$(basename "$fuzzer")"
    folder="$(basename "$(dirname "$fuzzer")")"
    corpus="$fuzz_build/corpus/$name"
    artifacts="$fuzz_build/artifacts/$name/"
    mkdir -p "$corpus" "$artifacts"
    replay="$build/fuzz/$folder/$name"
    if [ -x "$replay" ]; then "$replay" --write-corpus "$corpus" >/dev/null; fi
    echo "== $name: $seconds s"
    if ! "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$corpus" 2>"$fuzz_build/$name.log"; then
        echo "!! $name found a problem; see $fuzz_build/$name.log and $artifacts"
        status=1
    fi
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' \
        "$fuzz_build/$name.log" || true
done
exit $status
