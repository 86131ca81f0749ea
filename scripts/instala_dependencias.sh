#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the demo, the Windows cross-build and the fuzzing
# need: fpc and its run-time units compile the README's Free Pascal example, locales gives localedef,
# clang brings libFuzzer and the sanitizer runtimes, llvm-symbolizer makes their reports readable,
# Debian's python3 with pytest runs the Python package's tests.
# Only what is missing is installed, so a prepared machine skips the network entirely.
set -euo pipefail
pacotes=(cmake g++ make libgtest-dev libbenchmark-dev qt6-base-dev xvfb xauth
         g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64 wine wine64
         fp-compiler fp-units-rtl locales clang libclang-rt-14-dev llvm-14 util-linux
         python3 python3-pytest)
faltam=()
for p in "${pacotes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltam+=("$p")
done
if [ ${#faltam[@]} -gt 0 ]; then
  sudo_=""; [ "$(id -u)" -eq 0 ] || sudo_="sudo"
  $sudo_ apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends "${faltam[@]}"
fi
