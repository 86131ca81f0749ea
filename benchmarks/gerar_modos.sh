#!/usr/bin/env bash
# Speed and memory of `tavrel gerar` in its two modes, the library's continuous one (the command's
# default: the three files held open for the whole run) and the per-call one (--por-chamada: every
# call opens, appends and closes), on the calls of `tavrel exemplo-grande`:
#   1. for each size, writes the calls, runs both modes once and checks that they wrote the same
#      three files byte for byte;
#   2. times the two modes interleaved, REPETICOES times each, and compares the medians (goal: the
#      continuous mode at most half the per-call time at every size);
#   3. prints the peak resident memory of each mode at each size (goal: the continuous mode's peak
#      within 2 MiB from the smallest size to the largest), measured with /usr/bin/time.
#
#   bash benchmarks/gerar_modos.sh CAMINHO/DO/tavrel [PARTIDAS...] [-- REPETICOES]
#   (default: 100000 1000000, and 5 repetitions)
#
# Exit status 1 when a goal is missed. CPU time (user + system) is printed beside the wall time, and
# the ranges beside the medians show the machine's load.
set -euo pipefail
tavrel="${1:?uso: gerar_modos.sh CAMINHO/DO/tavrel [PARTIDAS...] [-- REPETICOES]}"
shift
tamanhos=()
vezes=5
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then
    vezes="${2:?falta REPETICOES depois de --}"
    break
  fi
  tamanhos+=("$1")
  shift
done
[ ${#tamanhos[@]} -gt 0 ] || tamanhos=(100000 1000000)
source "$(dirname "$0")/comum.sh"

falhou=0
picos=()
for n in "${tamanhos[@]}"; do
  mkdir -p "$dir/$n/continuo" "$dir/$n/por_chamada"
  "$tavrel" exemplo-grande "$n" >"$dir/$n/chamadas.txt"
  "$tavrel" gerar "$dir/$n/chamadas.txt" --saida "$dir/$n/continuo" >/dev/null
  "$tavrel" gerar "$dir/$n/chamadas.txt" --saida "$dir/$n/por_chamada" --por-chamada >/dev/null
  for arquivo in SPEDFCONT.txt erro.txt log.txt; do
    a="$dir/$n/continuo/$arquivo" b="$dir/$n/por_chamada/$arquivo"
    if [ -e "$a" ] || [ -e "$b" ]; then
      cmp -s "$a" "$b" || { echo "$arquivo difere entre os dois modos com $n partidas" >&2; exit 1; }
    fi
  done
  linhas=$(wc -l <"$dir/$n/continuo/SPEDFCONT.txt")
  echo "$n partidas: $linhas linhas, $(($(wc -c <"$dir/$n/continuo/SPEDFCONT.txt") / 1048576)) MiB, os mesmos arquivos nos dois modos"

  : >"$dir/$n/t_continuo"
  : >"$dir/$n/t_por_chamada"
  for ((i = 1; i <= vezes; i++)); do
    mede --tolerante "$tavrel" gerar "$dir/$n/chamadas.txt" --saida "$dir/$n/continuo" >>"$dir/$n/t_continuo"
    mede --tolerante "$tavrel" gerar "$dir/$n/chamadas.txt" --saida "$dir/$n/por_chamada" --por-chamada >>"$dir/$n/t_por_chamada"
  done
  read -r c_med c_min c_max < <(estatistica "$dir/$n/t_continuo" 1)
  read -r p_med p_min p_max < <(estatistica "$dir/$n/t_por_chamada" 1)
  read -r c_cpu _ _ < <(estatistica "$dir/$n/t_continuo" 2)
  read -r p_cpu _ _ < <(estatistica "$dir/$n/t_por_chamada" 2)
  read -r c_pico _ _ < <(estatistica "$dir/$n/t_continuo" 3)
  read -r p_pico _ _ < <(estatistica "$dir/$n/t_por_chamada" 3)
  picos+=("$c_pico")
  razao=$(awk -v a="$c_med" -v b="$p_med" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  printf '  contínuo:    mediana %6d ms (de %d a %d), CPU %6d ms, pico %6d KiB, %4d ns/linha\n' \
    "$c_med" "$c_min" "$c_max" "$c_cpu" "$c_pico" "$((c_med * 1000000 / linhas))"
  printf '  por chamada: mediana %6d ms (de %d a %d), CPU %6d ms, pico %6d KiB, %4d ns/linha\n' \
    "$p_med" "$p_min" "$p_max" "$p_cpu" "$p_pico" "$((p_med * 1000000 / linhas))"
  echo "  razão contínuo / por chamada: ${razao} (meta: até 0.50), $vezes repetições intercaladas"
  awk -v r="$razao" 'BEGIN { exit !(r > 0.5) }' && { echo "meta de tempo não atingida com $n partidas" >&2; falhou=1; }
done

if [ ${#picos[@]} -gt 1 ]; then
  diferenca=$((picos[${#picos[@]} - 1] - picos[0]))
  echo "memória do modo contínuo: pico de ${picos[0]} KiB com ${tamanhos[0]} partidas," \
    "${picos[${#picos[@]} - 1]} KiB com ${tamanhos[${#tamanhos[@]} - 1]}; diferença ${diferenca} KiB (meta: até 2048 KiB)"
  [ "${diferenca#-}" -le 2048 ] || { echo "meta de memória não atingida" >&2; falhou=1; }
fi
exit "$falhou"
