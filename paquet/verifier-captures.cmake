# Run by CPack once it has staged the install, before it builds the package:
# the package's AppStream catalog and its screenshots are there, or the
# package is refused with the command that takes them.
if(NOT EXISTS "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_CATALOGUE_CAPTURES}")
  message(FATAL_ERROR "paquet sans les captures d'écran de ses métadonnées AppStream : "
    "prenez-les d'abord par cmake --build ${CPACK_DOSSIER_CONSTRUCTION} --target captures")
endif()
