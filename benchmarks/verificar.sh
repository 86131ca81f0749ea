#!/usr/bin/env bash
# Speed and memory of `tavrel verificar`, measured in one go:
#   1. writes the FCONT file of `tavrel exemplo-grande` with PARTIDAS journal items (I250 lines) and
#      with 10,000, and checks that both verify with no finding;
#   2. times `wc -l` and `tavrel verificar` on the large file, interleaved, REPETICOES times each, and
#      compares the medians (goal: verificar at most 10 times wc -l);
#   3. compares the peak resident memory of verificar on the two files (goal: within 2 MiB plus 16
#      bytes per entry number, I200, that the large file has beyond the small one: the fingerprints of
#      the numbers' uniqueness check), measured as cli/memoria.sh does, with /usr/bin/time.
#
#   bash benchmarks/verificar.sh CAMINHO/DO/tavrel [PARTIDAS] [REPETICOES]   (default: 1000000 and 9)
#
# Exit status 1 when a goal is missed. The machine's load shows in the ranges printed beside the
# medians; CPU time (user + system) is printed too, as it suffers less from other programs.
set -euo pipefail
tavrel="${1:?uso: verificar.sh CAMINHO/DO/tavrel [PARTIDAS] [REPETICOES]}"
partidas="${2:-1000000}"
vezes="${3:-9}"
pequeno=10000
source "$(dirname "$0")/comum.sh"

for n in "$pequeno" "$partidas"; do
  mkdir -p "$dir/$n"
  "$tavrel" exemplo-grande "$n" >"$dir/$n/chamadas.txt"
  "$tavrel" gerar "$dir/$n/chamadas.txt" --saida "$dir/$n" >/dev/null
  if ! "$tavrel" verificar "$dir/$n/SPEDFCONT.txt" >"$dir/$n/verificacao"; then
    echo "o arquivo de $n partidas não passou na verificação:" >&2
    head -n 20 "$dir/$n/verificacao" >&2
    exit 1
  fi
  grep -q '^Avisos: *0$' "$dir/$n/verificacao" || { echo "avisos no arquivo de $n partidas" >&2; exit 1; }
done
arquivo="$dir/$partidas/SPEDFCONT.txt"
echo "arquivo: $(wc -l <"$arquivo") linhas, $(($(wc -c <"$arquivo") / 1048576)) MiB, $partidas partidas"

: >"$dir/wc"
: >"$dir/verificar"
for ((i = 1; i <= vezes; i++)); do
  mede wc -l "$arquivo" >>"$dir/wc"
  mede "$tavrel" verificar "$arquivo" >>"$dir/verificar"
done

read -r wc_med wc_min wc_max < <(estatistica "$dir/wc" 1)
read -r v_med v_min v_max < <(estatistica "$dir/verificar" 1)
read -r wc_cpu _ _ < <(estatistica "$dir/wc" 2)
read -r v_cpu _ _ < <(estatistica "$dir/verificar" 2)
razao=$(awk -v a="$v_med" -v b="$wc_med" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')
razao_cpu=$(awk -v a="$v_cpu" -v b="$wc_cpu" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')
printf 'wc -l:            mediana %5d ms (de %d a %d), CPU %d ms\n' "$wc_med" "$wc_min" "$wc_max" "$wc_cpu"
printf 'tavrel verificar: mediana %5d ms (de %d a %d), CPU %d ms\n' "$v_med" "$v_min" "$v_max" "$v_cpu"
echo "razão das medianas: ${razao}x (CPU: ${razao_cpu}x; meta: até 10x), $vezes repetições intercaladas"

/usr/bin/time -f '%M' -o "$dir/pico" "$tavrel" verificar "$dir/$pequeno/SPEDFCONT.txt" >/dev/null
pico_pequeno=$(tail -n 1 "$dir/pico")
read -r pico_grande _ _ < <(estatistica "$dir/verificar" 3)
diferenca=$((pico_grande - pico_pequeno))
lancamentos_pequeno=$(grep -c '^|I200|' "$dir/$pequeno/SPEDFCONT.txt")
lancamentos_grande=$(grep -c '^|I200|' "$arquivo")
meta_memoria=$((2048 + (lancamentos_grande - lancamentos_pequeno) * 16 / 1024))
echo "pico de memória residente: $pico_pequeno KiB com $pequeno partidas, $pico_grande KiB com $partidas;" \
  "diferença ${diferenca} KiB (meta: até $meta_memoria KiB, 2048 mais 16 bytes por I200 a mais," \
  "$lancamentos_pequeno e $lancamentos_grande)"

falhou=0
awk -v r="$razao" 'BEGIN { exit !(r > 10) }' && { echo "meta de tempo não atingida" >&2; falhou=1; }
[ "$diferenca" -le "$meta_memoria" ] || { echo "meta de memória não atingida" >&2; falhou=1; }
exit "$falhou"
