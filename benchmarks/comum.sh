# Sourced by the benchmark scripts once their arguments are read: a scratch directory in $dir,
# removed on exit, the C locale, and the measuring of one run and of a column of runs. Every figure
# comes from /usr/bin/time (package time), which the scripts cannot do without.
if [ ! -x /usr/bin/time ]; then
  echo "$(basename "$0") precisa de /usr/bin/time (pacote time)" >&2
  exit 2
fi
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export LC_ALL=C

# One run: wall time in milliseconds (nanosecond clock), CPU time (user + system) in milliseconds and
# peak memory in KiB, on one line. The command's output is dropped; its failure ends the script,
# unless --tolerante comes first (then its standard error is dropped as well, and its exit code).
mede() {
  local tolerante=0 inicio fim usuario sistema pico
  if [ "$1" = "--tolerante" ]; then
    tolerante=1
    shift
  fi
  inicio=$(date +%s%N)
  if [ "$tolerante" = 1 ]; then
    /usr/bin/time -f '%U %S %M' -o "$dir/tempo" "$@" >/dev/null 2>&1 || true
  else
    /usr/bin/time -f '%U %S %M' -o "$dir/tempo" "$@" >/dev/null
  fi
  fim=$(date +%s%N)
  read -r usuario sistema pico <"$dir/tempo"
  echo "$(((fim - inicio) / 1000000)) $(awk -v u="$usuario" -v s="$sistema" 'BEGIN { printf "%d", (u + s) * 1000 }') $pico"
}

# Median, minimum and maximum of one column (FILE COLUMN) of the lines that mede printed.
estatistica() {
  cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END { printf "%d %d %d\n", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
