#!/usr/bin/env bash
# Speed and memory of `tavrel chamadas` against `tavrel verificar` on the same file, and the time of
# tavrel.ler in Python, measured in one go:
#   1. writes the FCONT file of `tavrel exemplo-grande` with PARTIDAS journal items (I250 lines) and
#      with 10,000, and checks that each turns into calls with nothing to name;
#   2. times `tavrel verificar` and `tavrel chamadas -o` on the large file, interleaved, REPETICOES
#      times each, and compares the medians (goal: chamadas at most 1.5 times verificar);
#   3. compares the peak resident memory of chamadas on the two files (goal: within 2 MiB);
#   4. times tavrel.ler over the large file (every record built and typed), prints it per million
#      lines with its peak memory and the one of 10,000 items (the reading streams: flat).
#
#   bash benchmarks/chamadas.sh CAMINHO/DO/tavrel [PARTIDAS] [REPETICOES]   (default: 1000000 and 5)
#
# Exit status 1 when a goal is missed.
set -euo pipefail
tavrel="${1:?uso: chamadas.sh CAMINHO/DO/tavrel [PARTIDAS] [REPETICOES]}"
partidas="${2:-1000000}"
vezes="${3:-5}"
pequeno=10000
raiz="$(cd "$(dirname "$0")/.." && pwd)"
source "$(dirname "$0")/comum.sh"

for n in "$pequeno" "$partidas"; do
  mkdir -p "$dir/$n"
  "$tavrel" exemplo-grande "$n" >"$dir/$n/chamadas.txt"
  "$tavrel" gerar "$dir/$n/chamadas.txt" --saida "$dir/$n" >/dev/null
  if ! "$tavrel" chamadas "$dir/$n/SPEDFCONT.txt" -o "$dir/$n/lidas.txt" 2>"$dir/$n/avisos"; then
    echo "o arquivo de $n partidas não virou chamadas limpas:" >&2
    head -n 20 "$dir/$n/avisos" >&2
    exit 1
  fi
done
arquivo="$dir/$partidas/SPEDFCONT.txt"
linhas=$(wc -l <"$arquivo")
echo "arquivo: $linhas linhas, $(($(wc -c <"$arquivo") / 1048576)) MiB, $partidas partidas"

: >"$dir/verificar"
: >"$dir/chamadas"
for ((i = 1; i <= vezes; i++)); do
  mede "$tavrel" verificar "$arquivo" >>"$dir/verificar"
  mede "$tavrel" chamadas "$arquivo" -o "$dir/saida.txt" >>"$dir/chamadas"
done

read -r v_med v_min v_max < <(estatistica "$dir/verificar" 1)
read -r c_med c_min c_max < <(estatistica "$dir/chamadas" 1)
read -r v_cpu _ _ < <(estatistica "$dir/verificar" 2)
read -r c_cpu _ _ < <(estatistica "$dir/chamadas" 2)
razao=$(awk -v a="$c_med" -v b="$v_med" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
printf 'tavrel verificar: mediana %5d ms (de %d a %d), CPU %d ms\n' "$v_med" "$v_min" "$v_max" "$v_cpu"
printf 'tavrel chamadas:  mediana %5d ms (de %d a %d), CPU %d ms\n' "$c_med" "$c_min" "$c_max" "$c_cpu"
echo "razão das medianas: ${razao}x (meta: até 1.5x), $vezes repetições intercaladas"

/usr/bin/time -f '%M' -o "$dir/pico" "$tavrel" chamadas "$dir/$pequeno/SPEDFCONT.txt" -o "$dir/saida.txt" >/dev/null
pico_pequeno=$(tail -n 1 "$dir/pico")
read -r pico_grande _ _ < <(estatistica "$dir/chamadas" 3)
diferenca=$((pico_grande - pico_pequeno))
echo "pico de memória residente de chamadas: $pico_pequeno KiB com $pequeno partidas, $pico_grande KiB com" \
  "$partidas; diferença ${diferenca} KiB (meta: até 2048 KiB)"

# tavrel.ler: every record of the file, typed, counted. The package loads the library at import: the
# one of the same build (TAVREL_BIBLIOTECA, when set, wins).
biblioteca="${TAVREL_BIBLIOTECA:-$(dirname "$tavrel")/../library/libTavrel.so}"
ler() {
  /usr/bin/time -f '%e %M' -o "$dir/ler" env PYTHONPATH="$raiz/python" TAVREL_BIBLIOTECA="$biblioteca" python3 -c '
import sys, tavrel
n = sum(1 for _ in tavrel.ler(sys.argv[1]))
print(n)' "$1" >/dev/null
  cat "$dir/ler"
}
read -r segundos pico_ler_grande < <(ler "$arquivo")
read -r _ pico_ler_pequeno < <(ler "$dir/$pequeno/SPEDFCONT.txt")
echo "tavrel.ler: $(awk -v s="$segundos" -v n="$linhas" 'BEGIN { printf "%.2f", s * 1000000 / n }') s por milhão de" \
  "linhas ($segundos s para $linhas); pico $pico_ler_pequeno KiB com $pequeno partidas, $pico_ler_grande KiB com $partidas"

falhou=0
awk -v r="$razao" 'BEGIN { exit !(r > 1.5) }' && { echo "meta de tempo não atingida" >&2; falhou=1; }
[ "${diferenca#-}" -le 2048 ] || { echo "meta de memória não atingida" >&2; falhou=1; }
exit "$falhou"
