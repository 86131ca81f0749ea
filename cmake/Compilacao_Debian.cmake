# -DTAVREL_DPKG_BUILDFLAGS=ON builds as Debian builds its own packages (scripts/testa_pacote_deb.sh
# and the README's recipe for the .deb use it): the compiler and linker flags of dpkg-buildflags with
# every hardening feature (DEB_BUILD_MAINT_OPTIONS=hardening=+all, unless the environment names its
# own options): stack protector, _FORTIFY_SOURCE, format checks, RELRO and immediate binding; every
# program position-independent (PIE); and, on install with stripping (cpack), the compiler's .comment
# and .note sections removed as dh_strip removes them. Before any target: the flags apply to all.
option(TAVREL_DPKG_BUILDFLAGS "Compile and link with dpkg-buildflags' hardening flags, as the Debian packages are built" OFF)
if(NOT TAVREL_DPKG_BUILDFLAGS)
  return()
endif()

find_program(TAVREL_DPKG_BUILDFLAGS_PROGRAMA dpkg-buildflags REQUIRED)
if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
  set(tavrel_opcoes_debian "$ENV{DEB_BUILD_MAINT_OPTIONS}")
else()
  set(tavrel_opcoes_debian hardening=+all)
endif()
# From the source folder, so that -ffile-prefix-map maps it to "." and the binaries hold no path of
# the machine that built them.
foreach(tavrel_variavel CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${tavrel_opcoes_debian}
            ${TAVREL_DPKG_BUILDFLAGS_PROGRAMA} --get ${tavrel_variavel}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE tavrel_dpkg_${tavrel_variavel} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# CMake reads no CPPFLAGS: the preprocessor's flags (-D_FORTIFY_SOURCE) go with each compiler's.
string(APPEND CMAKE_C_FLAGS " ${tavrel_dpkg_CPPFLAGS} ${tavrel_dpkg_CFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${tavrel_dpkg_CPPFLAGS} ${tavrel_dpkg_CXXFLAGS}")
foreach(tavrel_tipo EXE SHARED MODULE)
  string(APPEND CMAKE_${tavrel_tipo}_LINKER_FLAGS " ${tavrel_dpkg_LDFLAGS}")
endforeach()

# -fPIE and -pie stated, not left to the compiler's default.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

set(CMAKE_STRIP ${CMAKE_CURRENT_LIST_DIR}/debian/strip)
