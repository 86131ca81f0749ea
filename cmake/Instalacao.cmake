# The installed tree: the library with its versioned name (library/CMakeLists.txt), Tavrel.h, the
# municipality list and the official tables in share/tavrel, the checker's rules reference in
# share/doc/tavrel, tavrel.pc for pkg-config, the CMake package that gives
# Tavrel::Tavrel to find_package(Tavrel), and the Debian packages made by `cpack -G DEB`.
include(CMakePackageConfigHelpers)

install(FILES ${TAVREL_MUNICIPIOS} DESTINATION ${TAVREL_DADOSDIR} COMPONENT biblioteca)
# The Pascal unit as source: a compiled unit would bind one fpc release; hosts add -Fu this folder.
install(FILES ${PROJECT_SOURCE_DIR}/pascal/Tavrel.pas DESTINATION ${TAVREL_DADOSDIR}/pascal COMPONENT desenvolvimento)
install(FILES ${TAVREL_TABELAS} DESTINATION ${TAVREL_DADOSDIR}/tabelas COMPONENT biblioteca)
# The rules reference that `tavrel verificar --help` and tavrel(1) point to, with the program's
# documents (share/doc/tavrel, the tavrel package's).
install(FILES ${PROJECT_SOURCE_DIR}/doc/regras.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tavrel COMPONENT programa)

set(tavrel_pacote_cmake ${CMAKE_INSTALL_LIBDIR}/cmake/Tavrel)
install(EXPORT TavrelTargets NAMESPACE Tavrel:: DESTINATION ${tavrel_pacote_cmake} COMPONENT desenvolvimento)
# The paths inside are relative to the installed file, so the package works under any prefix.
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TavrelConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/TavrelConfig.cmake
  INSTALL_DESTINATION ${tavrel_pacote_cmake} PATH_VARS TAVREL_DADOSDIR)
# A host built against 1.x runs with any later 1.x: the same promise as the SONAME.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TavrelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TavrelConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/TavrelConfigVersion.cmake
  DESTINATION ${tavrel_pacote_cmake} COMPONENT desenvolvimento)

if(NOT WIN32)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/tavrel.pc.in ${CMAKE_CURRENT_BINARY_DIR}/tavrel.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tavrel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT desenvolvimento)
endif()

if(TAVREL_TESTES AND NOT CMAKE_CROSSCOMPILING AND NOT WIN32)
  # Installs this build into a staging prefix, then builds and runs a C host against it through
  # pkg-config and through find_package, and runs the installed tavrel.
  find_program(TAVREL_PKG_CONFIG NAMES pkg-config pkgconf)
  add_test(NAME instalacao
    COMMAND ${CMAKE_COMMAND}
      -DBUILD=${CMAKE_BINARY_DIR} -DFONTES=${PROJECT_SOURCE_DIR}
      -DTRABALHO=${CMAKE_BINARY_DIR}/tests/instalacao
      -DPKG_CONFIG=${TAVREL_PKG_CONFIG} -DCOMPILADOR_C=${CMAKE_C_COMPILER}
      "-DOPCOES_C=${CMAKE_C_FLAGS}" "-DOPCOES_LIGACAO=${CMAKE_EXE_LINKER_FLAGS}"
      -DTIPO=$<CONFIG> -DLIBDIR=${CMAKE_INSTALL_LIBDIR} -DBINDIR=${CMAKE_INSTALL_BINDIR}
      -DINCLUDEDIR=${CMAKE_INSTALL_INCLUDEDIR} -DDADOSDIR=${TAVREL_DADOSDIR}
      -P ${PROJECT_SOURCE_DIR}/tests/instalacao/instala.cmake)
  set_tests_properties(instalacao PROPERTIES TIMEOUT 300)
endif()

# The manual pages, compressed as Debian installs them (gzip -n: the same bytes at every build).
if(NOT WIN32)
  set(tavrel_manuais tavrel.1:programa libtavrel.3:desenvolvimento)
  foreach(manual_componente IN LISTS tavrel_manuais)
    string(REPLACE ":" ";" par ${manual_componente})
    list(GET par 0 manual)
    list(GET par 1 componente)
    string(REGEX REPLACE ".*\\." "" secao ${manual})
    set(comprimido ${CMAKE_CURRENT_BINARY_DIR}/man/${manual}.gz)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/man)
    execute_process(COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/man/${manual} OUTPUT_FILE ${comprimido}
      COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/${manual})
    install(FILES ${comprimido} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${secao} COMPONENT ${componente})
  endforeach()
endif()

# The Debian packages: `cpack -G DEB` in the build folder (cmake/Debian.cmake).
if(NOT WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/Debian.cmake)
endif()
