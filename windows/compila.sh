#!/usr/bin/env bash
# Cross-builds Tavrel.dll for 32-bit and 64-bit Windows with MinGW-w64, each with the Windows test
# host beside it:
#
#   bash windows/compila.sh [DESTINO]
#
# DESTINO defaults to windows/compilado; the DLLs come out as DESTINO/win32/Tavrel.dll and
# DESTINO/win64/Tavrel.dll. Needs g++-mingw-w64-i686, g++-mingw-w64-x86-64 and cmake
# (scripts/instala_dependencias.sh installs them).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
destino="${1:-$raiz/windows/compilado}"

for alvo in win32:i686 win64:x86_64; do
  dir="$destino/${alvo%%:*}"
  cmake -S "$raiz" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$raiz/windows/toolchain-${alvo##*:}.cmake" \
    -DTAVREL_TESTES=OFF -DTAVREL_BENCHMARKS=OFF -DTAVREL_DEMO=OFF >/dev/null
  # Only the DLL and the test programs: the command-line tool is a Linux program.
  cmake --build "$dir" -j"$(nproc)" --target Tavrel hospedeiro segura falhas
done
echo "Tavrel.dll: $destino/win32/Tavrel.dll $destino/win64/Tavrel.dll"
