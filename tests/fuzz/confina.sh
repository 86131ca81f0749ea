#!/usr/bin/env bash
# Runs a program shut in a scratch folder, which becomes its whole file system: whatever directory
# text the program hands to the library (empty, "/", "..", a path of this machine), nothing outside
# the folder can be created, written or deleted.
#
#   confina.sh [-r ORIGEM:DESTINO]... PASTA PROGRAMA [ARGUMENTOS...]
#
# PASTA is made when missing and becomes "/". Inside it the program finds, read-only, /usr (with
# the usual /bin, /lib and /lib64 links) and itself at /programa/NOME; each -r binds one more file or
# directory read-only at DESTINO; /proc (its own process namespace, for the sanitizers), /dev/null,
# /tmp and the working directory /trabalho are the rest. Everything writable lies in PASTA.
#
# As root it uses a mount and a process namespace; otherwise a user namespace in which the caller
# is root. Exit code 77 when neither can be had (the test is then reported as skipped).
set -euo pipefail

leituras=()
while [ $# -gt 0 ] && [ "$1" = "-r" ]; do
  leituras+=("$2")
  shift 2
done
if [ $# -lt 2 ]; then
  echo "uso: confina.sh [-r ORIGEM:DESTINO]... PASTA PROGRAMA [ARGUMENTOS...]" >&2
  exit 2
fi
pasta="$(mkdir -p "$1" && cd "$1" && pwd)"
programa="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
shift 2

if [ "${TAVREL_CONFINADO:-}" != 1 ]; then
  # First pass: enter the namespaces, then run this script again inside them.
  if [ "$(id -u)" -eq 0 ]; then
    modo=(--mount --pid --fork --kill-child --propagation private)
  else
    modo=(--user --map-root-user --mount --pid --fork --kill-child --propagation private)
  fi
  if ! unshare "${modo[@]}" true 2>/dev/null; then
    echo "confina.sh: sem namespaces para confinar ($(id -un)); nada executado" >&2
    exit 77
  fi
  argumentos=()
  for r in ${leituras[@]+"${leituras[@]}"}; do argumentos+=(-r "$r"); done
  TAVREL_CONFINADO=1 exec unshare "${modo[@]}" bash "$0" ${argumentos[@]+"${argumentos[@]}"} "$pasta" "$programa" "$@"
fi

liga_leitura() {  # ORIGEM DESTINO (inside the folder)
  local origem="$1" destino="$pasta$2"
  if [ -d "$origem" ]; then mkdir -p "$destino"; else mkdir -p "$(dirname "$destino")"; : >"$destino"; fi
  mount --rbind "$origem" "$destino"
  mount -o remount,bind,ro "$destino"
}

mkdir -p "$pasta/usr" "$pasta/proc" "$pasta/dev" "$pasta/tmp" "$pasta/trabalho" "$pasta/programa"
liga_leitura /usr /usr
for ligacao in bin lib lib64 sbin; do
  if [ -L "/$ligacao" ]; then
    ln -sfn "$(readlink "/$ligacao")" "$pasta/$ligacao"
  elif [ -d "/$ligacao" ]; then
    liga_leitura "/$ligacao" "/$ligacao"
  fi
done
: >"$pasta/dev/null"
mount --bind /dev/null "$pasta/dev/null"
mount -t proc -o ro,nosuid,nodev,noexec proc "$pasta/proc"
liga_leitura "$programa" "/programa/$(basename "$programa")"
for r in ${leituras[@]+"${leituras[@]}"}; do liga_leitura "${r%%:*}" "${r#*:}"; done

cd "$pasta/trabalho"
exec chroot "$pasta" /usr/bin/env -C /trabalho LC_ALL=C "/programa/$(basename "$programa")" "$@"
