#!/usr/bin/env bash
# Builds the libFuzzer programs (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each
# on its corpus, shut in a scratch root, sharing the time given: the exports' calls (tavrel_fuzz,
# corpus/), the checker of finished files (tavrel_fuzz_verificacao, corpus_verificacao/) and the
# reading of finished files back into calls (tavrel_fuzz_leitura, corpus_leitura/), a third each. Any finding fails: the input is shown and kept in build-fuzz/achados/.
#   bash tests/fuzz/executa.sh [SEGUNDOS]      (default 120, in all)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
segundos="${1:-120}"
build="$raiz/build-fuzz"

CC=clang CXX=clang++ cmake -S "$raiz" -B "$build" -DTAVREL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target tavrel_fuzz tavrel_fuzz_verificacao tavrel_fuzz_leitura

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer
rm -rf "$build/achados"

# alvo PROGRAMA CORPUS PASTA SEGUNDOS [OPÇÕES DO FUZZER...]
alvo() {
  local programa="$1" corpus="$2" pasta="$3" tempo="$4"
  shift 4
  # A fresh scratch root each time: the corpus grows there, never in the source tree.
  rm -rf "$pasta"
  mkdir -p "$pasta/corpus" "$pasta/artefatos"
  cp "$corpus"/* "$pasta/corpus/"
  local registro="$pasta.log" rc
  set +e
  # The fuzzer stops itself after its time; the timeout only catches a hang of the whole step.
  timeout --kill-after=30 $((tempo + 120)) \
    bash "$raiz/tests/fuzz/confina.sh" -r "$raiz/tests/fuzz/registros.dict:/registros.dict" "$pasta" \
    "$build/tests/fuzz/$programa" -max_total_time="$tempo" -timeout=30 -rss_limit_mb=2048 -max_len=16384 \
    -error_exitcode=1 -artifact_prefix=/artefatos/ -print_final_stats=1 "$@" /corpus >"$registro" 2>&1
  rc=$?
  set -e
  if [ "$rc" -eq 77 ]; then
    cat "$registro"
    echo "fuzzing: sem namespaces para confinar o fuzzer" >&2
    exit 1
  fi
  local achados=("$pasta"/artefatos/*)
  if [ "$rc" -ne 0 ] || [ -e "${achados[0]}" ]; then
    tail -n 150 "$registro"
    mkdir -p "$build/achados"
    for a in "$pasta"/artefatos/*; do
      [ -e "$a" ] || continue
      cp "$a" "$build/achados/$programa-$(basename "$a")"
      echo "--- entrada que falhou: $build/achados/$programa-$(basename "$a")"
      od -c "$a" | head -n 40 || true
    done
    echo "fuzzing: $programa falhou (código $rc); repita com: $build/tests/fuzz/$programa ENTRADA (confinado por tests/fuzz/confina.sh)" >&2
    exit 1
  fi
  echo "== $programa"
  grep -E '^(#[0-9]+ +DONE|Done |stat::)' "$registro" || tail -n 5 "$registro"
}

terco=$((segundos / 3))
alvo tavrel_fuzz "$raiz/tests/fuzz/corpus" "$build/raiz" "$((segundos - 2 * terco))" -dict=/registros.dict
alvo tavrel_fuzz_verificacao "$raiz/tests/fuzz/corpus_verificacao" "$build/raiz_verificacao" "$terco" -dict=/registros.dict
alvo tavrel_fuzz_leitura "$raiz/tests/fuzz/corpus_leitura" "$build/raiz_leitura" "$terco" -dict=/registros.dict
echo "fuzzing: ${segundos}s sem achados"
