#!/usr/bin/env bash
# Builds the library and tavrel only, in a build folder of their own (so that the test command's
# build/ is never reconfigured), then writes the FCONT file of the example company
# (exemplos/chamadas.txt), checks it with `tavrel verificar` and shows where the files are. The
# build's output goes to a log file, shown only when the build fails.
#   bash exemplos/gera.sh [DIRETORIO_DE_SAIDA]     (default: build-exemplo/exemplo)
#   bash exemplos/gera.sh --atualiza-esperado      rewrites exemplos/esperado/ from this build
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAVREL_BUILD_DIR:-$raiz/build-exemplo}"

atualiza=0
saida="$build/exemplo"
if [ "${1:-}" = "--atualiza-esperado" ]; then
  atualiza=1
  saida="$raiz/exemplos/esperado"
elif [ -n "${1:-}" ]; then
  saida="$1"
fi

mkdir -p "$build"
registro="$build/construcao.log"
echo "Construindo a biblioteca e o tavrel em $build (registro em $registro)..."
if ! { cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=Release \
         -DTAVREL_TESTES=OFF -DTAVREL_BENCHMARKS=OFF -DTAVREL_DEMO=OFF &&
       cmake --build "$build" -j"$(nproc)" --target Tavrel tavrel; } >"$registro" 2>&1; then
  tail -n 60 "$registro" >&2
  echo "gera.sh: a construção falhou; o registro inteiro está em $registro" >&2
  exit 2
fi
mkdir -p "$saida"

# A fresh directory, or the run would record the files it replaces. tavrel reads the calls the
# Brazilian way under any locale, so the files come out the same on every machine.
if [ "$atualiza" = 1 ]; then
  rm -f "$saida/SPEDFCONT.txt" "$saida/erro.txt" "$saida/log.txt"
fi
set +e
"$build/cli/tavrel" gerar "$raiz/exemplos/chamadas.txt" --saida "$saida"
codigo=$?
set -e
# Two registers of the example are refused on purpose (see the comments in chamadas.txt): code 1.
case "$codigo" in
  0|1) ;;
  *) exit "$codigo" ;;
esac
# What was written must pass the checker with no finding at all.
echo "Verificação de $saida/SPEDFCONT.txt:"
"$build/cli/tavrel" verificar "$saida/SPEDFCONT.txt"
echo "Arquivos da empresa exemplo em $saida: SPEDFCONT.txt, erro.txt (recusados de propósito), log.txt"
