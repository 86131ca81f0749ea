# The Debian packages, split as Debian splits a library (`cpack -G DEB` in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr):
#   libtavrel1      the shared library and the data files it reads (municipio.res)
#   libtavrel-dev   the header, the libTavrel.so link, the pkg-config and CMake files
#   tavrel          the command-line host
#   python3-tavrel  the Python package, in the system's Python path, byte-compiled on install
# Each carries its copyright file and compressed changelog. They replace the single tavrel package
# of 1.0.0, which held all of it.
set(tavrel_debian ${CMAKE_CURRENT_LIST_DIR}/debian)
set(tavrel_revisao_debian 2)
set(tavrel_versao_debian ${PROJECT_VERSION}-${tavrel_revisao_debian})
set(tavrel_anterior "tavrel (<< ${tavrel_versao_debian})")

# Only the packages install the Python package and the Debian documents: a plain `cmake --install`
# under another prefix has no use for them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/python/tavrel DESTINATION lib/python3/dist-packages
  COMPONENT python EXCLUDE_FROM_ALL PATTERN __pycache__ EXCLUDE)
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
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_BIBLIOTECA_PACKAGE_CONTROL_EXTRA ${tavrel_debian}/libtavrel1/triggers)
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
