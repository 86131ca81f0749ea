#!/usr/bin/env bash
# Builds the libFuzzer program (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs it on
# the corpus for a bounded time, shut in a scratch root. Any finding fails: the input is shown and
# kept in build-fuzz/achados/.
#   bash tests/fuzz/executa.sh [SEGUNDOS]      (default 120)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
segundos="${1:-120}"
build="$raiz/build-fuzz"

CC=clang CXX=clang++ cmake -S "$raiz" -B "$build" -DTAVREL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target tavrel_fuzz

# A fresh scratch root each time: the corpus grows there, never in the source tree.
pasta="$build/raiz"
rm -rf "$pasta" "$build/achados"
mkdir -p "$pasta/corpus" "$pasta/artefatos"
cp "$raiz"/tests/fuzz/corpus/* "$pasta/corpus/"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer
registro="$build/fuzz.log"
set +e
# The fuzzer stops itself after SEGUNDOS; the timeout only catches a hang of the whole step.
timeout --kill-after=30 $((segundos + 120)) \
  bash "$raiz/tests/fuzz/confina.sh" -r "$raiz/tests/fuzz/registros.dict:/registros.dict" "$pasta" \
  "$build/tests/fuzz/tavrel_fuzz" -max_total_time="$segundos" -timeout=30 -rss_limit_mb=2048 -max_len=16384 \
  -error_exitcode=1 -dict=/registros.dict -artifact_prefix=/artefatos/ -print_final_stats=1 /corpus >"$registro" 2>&1
rc=$?
set -e
if [ "$rc" -eq 77 ]; then
  cat "$registro"
  echo "fuzzing: sem namespaces para confinar o fuzzer" >&2
  exit 1
fi

achados=("$pasta"/artefatos/*)
if [ "$rc" -ne 0 ] || [ -e "${achados[0]}" ]; then
  tail -n 150 "$registro"
  mkdir -p "$build/achados"
  for a in "$pasta"/artefatos/*; do
    [ -e "$a" ] || continue
    cp "$a" "$build/achados/"
    echo "--- entrada que falhou: $build/achados/$(basename "$a")"
    od -c "$a" | head -n 40 || true
  done
  echo "fuzzing: falhou (código $rc); repita com: $build/tests/fuzz/tavrel_fuzz ENTRADA (confinado por tests/fuzz/confina.sh)" >&2
  exit 1
fi
grep -E '^(#[0-9]+ +DONE|Done |stat::)' "$registro" || tail -n 5 "$registro"
echo "fuzzing: ${segundos}s sem achados"
