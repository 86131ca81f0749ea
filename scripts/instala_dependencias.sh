#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the demo, the Debian packages, the Windows
# cross-build and its Wine runs, and the fuzzing need: fpc and its run-time units compile the README's
# Free Pascal example, locales gives localedef, clang brings libFuzzer and the sanitizer runtimes,
# llvm-symbolizer makes their reports readable, lintian checks the Debian packages, Debian's python3
# with pytest runs the Python package's tests, and its venv, setuptools and wheel install that
# package offline with pip (and its pip, the package's files and metadata for python3-tavrel). Only what is missing is installed, so a prepared machine skips the
# network entirely.
set -euo pipefail
pacotes=(cmake g++ make libgtest-dev libbenchmark-dev qt6-base-dev qt6-translations-l10n xvfb xauth
         pkg-config dpkg-dev file
         g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64 wine wine64
         qemu-user wine32:i386
         fp-compiler fp-units-rtl locales clang libclang-rt-14-dev llvm-14 util-linux
         python3 python3-pytest python3-venv python3-setuptools python3-wheel python3-pip lintian)
sudo_=""; [ "$(id -u)" -eq 0 ] || sudo_="sudo"
# wine32:i386, the 32-bit Wine that runs the 32-bit DLL under qemu-i386, comes from the i386
# architecture, which apt sees only once dpkg knows it.
nova_arquitetura=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo_ dpkg --add-architecture i386
  nova_arquitetura=1
fi
faltam=()
for p in "${pacotes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltam+=("$p")
done
if [ ${#faltam[@]} -gt 0 ] || [ "$nova_arquitetura" = 1 ]; then
  $sudo_ apt-get update -qq
fi
if [ ${#faltam[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends "${faltam[@]}"
fi
