#!/usr/bin/env bash
# Memory of `tavrel verificar` where the rules must remember: the chart of accounts, and the keys of
# one parent. Writes three files and checks each once, with /usr/bin/time:
#   1. a chart of CONTAS analytic accounts (goal: peak resident memory at most 64 MiB for 200,000);
#   2. a chart of a million accounts: memory in proportion to the chart (the figure per account is
#      printed);
#   3. one I155 key repeated a million times under one I150: a finding per repetition, memory flat
#      (the keys of a parent are remembered once each), time in proportion to the lines.
#
#   bash benchmarks/verificar_plano.sh CAMINHO/DO/tavrel [CONTAS]   (default: 200000)
#
# Exit status 1 when the 64 MiB goal is missed, or when a file does not read to its end.
set -euo pipefail
tavrel="${1:?uso: verificar_plano.sh CAMINHO/DO/tavrel [CONTAS]}"
contas="${2:-200000}"
milhao=1000000
source "$(dirname "$0")/comum.sh"

# A complete file: a chart of N analytic balance-sheet accounts under one synthetic one, one result
# account, and R copies of the same I155 line; every count right, QUALI_PJ 00 (no I051).
gera() {
  awk -v n="$1" -v r="$2" 'BEGIN {
    ORS = "\r\n"
    print "|0000|LALU|01012011|31122011|Empresa Teste Ltda|11222333000181|BA||2927408|||0|"
    print "|I001|0|"
    print "|I050|01012011|01|S|1|1||ATIVO|"
    for (i = 1; i <= n; i++) printf "|I050|01012011|01|A|2|1.%d|1|Conta %d|\r\n", i, i
    print "|I050|01012011|04|S|1|3||RESULTADO|"
    print "|I050|01012011|04|A|2|3.01|3|Receitas|"
    print "|I150|01012011|31122011|"
    for (i = 1; i <= r; i++) print "|I155|1.1||0,00|D|0,00|0,00|0,00|D|"
    print "|I350|31122011|"
    print "|I355|3.01||0,00|C|"
    bloco_i = 1 + (n + 3) + 1 + r + 2 + 1
    print "|I990|" bloco_i "|"
    print "|J001|0|"
    print "|J930|Maria Souza|52998224725|Contador|900|BA-012345/O-6|"
    print "|J990|3|"
    print "|M001|0|"
    print "|M020|00|0||||0|A|1|||"
    print "|M030|A00|0,00|C|"
    print "|M990|4|"
    print "|9001|0|"
    split("0000 I001 I050 I150 I155 I350 I355 I990 J001 J930 J990 M001 M020 M030 M990 9001 9900 9990 9999", tipos, " ")
    split("1 1 " (n + 3) " 1 " r " 1 1 1 1 1 1 1 1 1 1 1 19 1 1", quantos, " ")
    for (i = 1; i <= 19; i++) print "|9900|" tipos[i] "|" quantos[i] "|"
    print "|9990|22|"
    print "|9999|" (1 + bloco_i + 3 + 4 + 22) "|"
  }' >"$3"
}

# Peak resident memory (KiB), wall time (ms), and the checker's summary of one file.
verifica() {
  local inicio fim
  inicio=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$dir/pico" "$tavrel" verificar "$1" >"$dir/relatorio" || true
  fim=$(date +%s%N)
  pico=$(tail -n 1 "$dir/pico")
  ms=$(((fim - inicio) / 1000000))
  linhas=$(sed -n 's/^Linhas lidas: *//p' "$dir/relatorio")
  erros=$(sed -n 's/^Erros: *//p' "$dir/relatorio")
  avisos=$(sed -n 's/^Avisos: *//p' "$dir/relatorio")
  [ "$linhas" = "$(wc -l <"$1")" ] || { echo "$1: leu $linhas linhas de $(wc -l <"$1")" >&2; exit 1; }
}

gera 1 1 "$dir/vazio.txt"
verifica "$dir/vazio.txt"
base=$pico
echo "plano mínimo: $base KiB, $ms ms ($erros erros, $avisos avisos)"

gera "$contas" 1 "$dir/plano.txt"
verifica "$dir/plano.txt"
pico_plano=$pico
echo "plano de $contas contas: $pico_plano KiB, $ms ms ($erros erros, $avisos avisos);" \
  "$(((pico_plano - base) * 1024 / contas)) bytes por conta (meta: até 65536 KiB)"

gera "$milhao" 1 "$dir/milhao.txt"
verifica "$dir/milhao.txt"
echo "plano de $milhao contas: $pico KiB, $ms ms ($erros erros, $avisos avisos);" \
  "$(((pico - base) * 1024 / milhao)) bytes por conta"

gera 1 "$milhao" "$dir/repetida.txt"
verifica "$dir/repetida.txt"
echo "a mesma chave de I155 $milhao vezes: $pico KiB, $ms ms ($erros erros, $avisos avisos);" \
  "$((pico - base)) KiB além do plano mínimo"

[ "$pico_plano" -le 65536 ] || { echo "meta de memória não atingida" >&2; exit 1; }
