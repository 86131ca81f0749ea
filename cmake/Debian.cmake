# The Debian packages, split as Debian splits a library (`cpack -G DEB` in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr):
#   libtavrel1      the shared library and the data files it reads (municipio.res)
#   libtavrel-dev   the header, the libTavrel.so link, the pkg-config and CMake files
#   tavrel          the command-line host
#   python3-tavrel  the Python package, in the system's Python path, byte-compiled on install
# Each carries its copyright file (DEP-5: the project, the municipality list and the official tables,
# each with its source and licence) and compressed changelog; libtavrel1 carries its lintian
# overrides. They replace the single tavrel package of 1.0.0, which held all of it. Build them from a
# build configured with -DTAVREL_DPKG_BUILDFLAGS=ON (cmake/Compilacao_Debian.cmake): Debian's
# hardening flags.
set(tavrel_debian ${CMAKE_CURRENT_LIST_DIR}/debian)
set(tavrel_revisao_debian 2)
set(tavrel_versao_debian ${PROJECT_VERSION}-${tavrel_revisao_debian})
set(tavrel_anterior "tavrel (<< ${tavrel_versao_debian})")

# Only the packages install the Python package and the Debian documents: a plain `cmake --install`
# under another prefix has no use for them. The Python package goes in as pip installs it, with its
# metadata (cmake/debian/python3_tavrel.cmake), by Debian's own python3.
set(tavrel_python ${CMAKE_CURRENT_BINARY_DIR}/python3-tavrel)
install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" -DPYTHON=/usr/bin/python3
    \"-DFONTES=${PROJECT_SOURCE_DIR}/python\" \"-DTRABALHO=${tavrel_python}\"
    -P \"${tavrel_debian}/python3_tavrel.cmake\" COMMAND_ERROR_IS_FATAL ANY)"
  COMPONENT python EXCLUDE_FROM_ALL)
install(DIRECTORY ${tavrel_python}/instalado/ DESTINATION lib/python3/dist-packages
  COMPONENT python EXCLUDE_FROM_ALL)
install(FILES ${tavrel_debian}/libtavrel1/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
  RENAME libtavrel1 COMPONENT biblioteca EXCLUDE_FROM_ALL)
set(tavrel_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
execute_process(COMMAND gzip -9nc ${tavrel_debian}/changelog OUTPUT_FILE ${tavrel_changelog} COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tavrel_debian}/changelog)
foreach(componente_pacote biblioteca:libtavrel1 desenvolvimento:libtavrel-dev programa:tavrel python:python3-tavrel)
  string(REPLACE ":" ";" par ${componente_pacote})
  list(GET par 0 componente)
  list(GET par 1 pacote)
  install(FILES ${tavrel_debian}/copyright ${tavrel_changelog}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${pacote} COMPONENT ${componente} EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL biblioteca desenvolvimento programa python)
set(CPACK_PACKAGE_NAME tavrel)
set(CPACK_PACKAGE_VENDOR "Tavrel")
set(CPACK_PACKAGE_CONTACT "Equipe Tavrel <equipe@tavrel.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${tavrel_revisao_debian})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the binaries' needs (libc, libstdc++, libgcc) into Depends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_BIBLIOTECA_PACKAGE_NAME libtavrel1)
set(CPACK_DEBIAN_BIBLIOTECA_PACKAGE_SECTION libs)
# The system's library cache is refreshed by libtavrel1's ldconfig trigger alone. CPack adds postinst
# and postrm scripts that run ldconfig to a package whenever it examines a shared object of it (to
# write its shlibs file or to run dpkg-shlibdeps), so it examines none of libtavrel1's: the shlibs
# file is this one, and the library's Depends come from dpkg-shlibdeps when cpack starts
# (cmake/debian/dependencias.cmake.in).
set(CPACK_DEBIAN_BIBLIOTECA_PACKAGE_SHLIBDEPS OFF)
get_target_property(tavrel_soversion Tavrel SOVERSION)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/libtavrel1/shlibs
  CONTENT "libTavrel ${tavrel_soversion} libtavrel1 (>= ${tavrel_versao_debian})\n")
set(CPACK_DEBIAN_BIBLIOTECA_PACKAGE_CONTROL_EXTRA
  ${tavrel_debian}/libtavrel1/triggers ${CMAKE_CURRENT_BINARY_DIR}/libtavrel1/shlibs)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/libtavrel1/dependencias.cmake
  INPUT ${tavrel_debian}/dependencias.cmake.in)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/libtavrel1/dependencias.cmake)
set(CPACK_DEBIAN_BIBLIOTECA_PACKAGE_BREAKS ${tavrel_anterior})
set(CPACK_DEBIAN_BIBLIOTECA_PACKAGE_REPLACES ${tavrel_anterior})
set(CPACK_COMPONENT_BIBLIOTECA_DESCRIPTION "SPED FCONT writer library
libTavrel writes the SPED FCONT file register by register, with per-field
validation, a report of refused registers and run statistics. This package
holds the shared library and the municipality list it reads.")

set(CPACK_DEBIAN_DESENVOLVIMENTO_PACKAGE_NAME libtavrel-dev)
set(CPACK_DEBIAN_DESENVOLVIMENTO_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DESENVOLVIMENTO_PACKAGE_DEPENDS "libtavrel1 (= ${tavrel_versao_debian})")
set(CPACK_DEBIAN_DESENVOLVIMENTO_PACKAGE_BREAKS ${tavrel_anterior})
set(CPACK_DEBIAN_DESENVOLVIMENTO_PACKAGE_REPLACES ${tavrel_anterior})
set(CPACK_COMPONENT_DESENVOLVIMENTO_DESCRIPTION "SPED FCONT writer library (development files)
libTavrel writes the SPED FCONT file register by register. This package
holds what building a host program needs: the C header Tavrel.h, the
libTavrel.so link, the pkg-config file and the CMake package.")

set(CPACK_DEBIAN_PROGRAMA_PACKAGE_NAME tavrel)
set(CPACK_DEBIAN_PROGRAMA_PACKAGE_SECTION utils)
# The program carries the library's engine inside; it reads the data that libtavrel1 installs.
set(CPACK_DEBIAN_PROGRAMA_PACKAGE_DEPENDS "libtavrel1 (= ${tavrel_versao_debian})")
set(CPACK_COMPONENT_PROGRAMA_DESCRIPTION "SPED FCONT writer and checker for the command line
tavrel writes a whole SPED FCONT file from a text file of register calls
through libTavrel, checks finished FCONT files, and prints the register
layouts.")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-tavrel)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3, libtavrel1 (= ${tavrel_versao_debian})")
set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA
  ${tavrel_debian}/python3-tavrel/postinst ${tavrel_debian}/python3-tavrel/prerm)
set(CPACK_COMPONENT_PYTHON_DESCRIPTION "SPED FCONT writer library (Python 3 binding)
The tavrel module calls libTavrel from Python: runs as context managers,
writers with named arguments, texts sent as Windows-1252, validators
answering bool.")

include(CPack)
