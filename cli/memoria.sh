#!/usr/bin/env bash
# Peak resident memory of `tavrel gerar` on a small and on a large generated input: the host reads
# its input line by line and the library keeps nothing per register, so the two peaks should stay
# within 2 MiB of each other.
#   bash cli/memoria.sh CAMINHO/DO/tavrel [PEQUENO] [GRANDE]      (default: 10000 and 1000000 items)
set -euo pipefail
tavrel="${1:?uso: memoria.sh CAMINHO/DO/tavrel [PEQUENO] [GRANDE]}"
pequeno="${2:-10000}"
grande="${3:-1000000}"
if [ ! -x /usr/bin/time ]; then
  echo "memoria.sh precisa de /usr/bin/time (pacote time)" >&2
  exit 2
fi
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

declare -A pico
for n in "$pequeno" "$grande"; do
  "$tavrel" exemplo-grande "$n" > "$dir/chamadas.txt"
  mkdir "$dir/saida"
  inicio=$(date +%s.%N)
  /usr/bin/time -f '%M' -o "$dir/rss" "$tavrel" gerar "$dir/chamadas.txt" --saida "$dir/saida" > "$dir/resumo"
  fim=$(date +%s.%N)
  pico[$n]=$(tail -n 1 "$dir/rss")
  printf '%9s partidas: pico de memória residente %6s KiB, %s linhas gravadas, %.1f s\n' "$n" "${pico[$n]}" \
    "$(sed -n 's/^Linhas gravadas: *//p' "$dir/resumo")" "$(awk -v a="$inicio" -v b="$fim" 'BEGIN { print b - a }')"
  rm -rf "$dir/saida" "$dir/chamadas.txt"
done
diferenca=$(( ${pico[$grande]} - ${pico[$pequeno]} ))
echo "diferença: ${diferenca} KiB (meta: até 2048 KiB)"
[ "${diferenca#-}" -le 2048 ]
