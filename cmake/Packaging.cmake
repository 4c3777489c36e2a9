# The Debian package: `cpack -G DEB` in the build folder packs what
# `cmake --install` installs, below /usr.
set(CPACK_PACKAGE_NAME quercula)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${QUERCULA_COMPANY_NAME}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Root loss of a tree caused by building work, drawn to scale")
# The extended description in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Quercula draws a tree's crown and root protection zone to scale in plan\nview, lets the tree expert cut damaged areas off the root zone with the\nmouse, computes the root loss and writes a results report.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUERCULA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) computes the libraries the program and its
# modules link to, with their versions: the report view's
# (libqt6webenginewidgets6, libqt6pdf6), the plan devices' (libqt6svg6,
# libqt6printsupport6) and the CAD and GIS export's (libgdal32) among them.
# Named here, once each, are only the parts loaded at run time without
# being linked (Debian 12 names): the web engine's page process
# (libqt6webenginecore6-bin, whose library dpkg-shlibdeps names too, so it
# is given no version of its own here), the data GDAL reads for the export
# (the DXF header template in gdal-data, the coordinate systems in
# proj-data), and Qt's own translations, without which its dialogs stay
# English in a German or French session. The X11 platform plugin comes
# with libqt6gui6 and the print system's with libqt6printsupport6, both
# linked. tests/package checks the result against the installed files.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gdal-data, proj-data, qt6-translations-l10n")
# TIFF site plans are read through Qt's extra image formats; the desktop's
# tools refresh its caches and open files by type.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, shared-mime-info, desktop-file-utils, xdg-utils")

# The Debian files every package has: the copyright, the changelog (a
# native package's, changelog.gz) and the manual page, made from the
# program's --help. Compressed with gzip -9n (no name or time in the
# header), as Debian asks.
include(GNUInstallDirs)
set(debian_dir ${PROJECT_BINARY_DIR}/debian)
string(SUBSTRING "${QUERCULA_RELEASE_DATE}" 0 4 QUERCULA_COPYRIGHT_YEAR)
execute_process(COMMAND date -u -R -d "${QUERCULA_RELEASE_DATE} 12:00" OUTPUT_VARIABLE QUERCULA_CHANGELOG_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE date_result)
if(NOT date_result EQUAL 0)
  set(QUERCULA_CHANGELOG_DATE "Tue, 15 Dec 2026 12:00:00 +0000")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${debian_dir}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${debian_dir}/changelog @ONLY)
find_program(GZIP gzip REQUIRED)
set(debian_docs ${debian_dir}/changelog.gz)
add_custom_command(OUTPUT ${debian_dir}/changelog.gz
  COMMAND ${GZIP} -9nkf ${debian_dir}/changelog
  DEPENDS ${debian_dir}/changelog
  VERBATIM)
# The manual page runs the program (its --help), so only a build whose
# program runs here as it is makes it: not the sanitizer or fuzz builds.
if(TARGET quercula AND NOT QUERCULA_SANITIZE AND NOT QUERCULA_BUILD_FUZZ AND NOT CMAKE_CROSSCOMPILING)
  add_custom_command(OUTPUT ${debian_dir}/quercula.1.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quercula> -DVERSION=${PROJECT_VERSION}
            -DDATE=${QUERCULA_RELEASE_DATE} -DOUTPUT=${debian_dir}/quercula.1 -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMAND ${GZIP} -9nkf ${debian_dir}/quercula.1
    DEPENDS quercula ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Writing the manual page from --help"
    VERBATIM)
  list(APPEND debian_docs ${debian_dir}/quercula.1.gz)
  install(FILES ${debian_dir}/quercula.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
add_custom_target(quercula_debian_files ALL DEPENDS ${debian_docs})
install(FILES ${debian_dir}/copyright ${debian_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
