# Where the installed programs find the library and the municipality list: relative to themselves,
# so that a tree installed under any prefix (a staging folder, /usr/local, the .deb's /usr) runs
# where it lies. LIBDIR may be lib/<multiarch>: the relative paths come from the full ones.
include(GNUInstallDirs)

set(TAVREL_DADOSDIR ${CMAKE_INSTALL_DATADIR}/tavrel)
file(RELATIVE_PATH TAVREL_DADOS_A_PARTIR_DO_PROGRAMA
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/tavrel)
if(NOT WIN32)
  file(RELATIVE_PATH tavrel_bin_para_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  set(TAVREL_RPATH_INSTALADO "$ORIGIN/${tavrel_bin_para_lib}")
endif()
