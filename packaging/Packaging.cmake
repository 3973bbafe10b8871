# The Debian package, built by CPack: `make package` (see the Makefile) makes
# brevane_0.1-1_amd64.deb with the program, its manual page (compressed), the
# copyright file and the changelog; its dependencies are computed from the
# binary by dpkg-shlibdeps.

# The manual page and the changelog, compressed as Debian wants them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(brevane_man_gz ${CMAKE_BINARY_DIR}/brevane.1.gz)
set(brevane_changelog_gz ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${brevane_man_gz}
                   COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_SOURCE_DIR}/doc/brevane.1 > ${brevane_man_gz}
                   DEPENDS ${CMAKE_SOURCE_DIR}/doc/brevane.1 VERBATIM)
add_custom_command(OUTPUT ${brevane_changelog_gz}
                   COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog.Debian >
                           ${brevane_changelog_gz}
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog.Debian VERBATIM)
add_custom_target(brevane_docs ALL DEPENDS ${brevane_man_gz} ${brevane_changelog_gz})

install(TARGETS brevane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${brevane_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${brevane_changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brevane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Brevane developers <brevane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "explore the volume budget of a stretch of shoreline")
# Lines under 80 characters, as Debian's control files want them.
set(CPACK_PACKAGE_DESCRIPTION
    "A console program for coastal engineers: it keeps named data objects (a\n\
downdrift side, four ranges of eleven values and three volume figures),\n\
runs an exhaustive budget search over 1,771,561 combinations of one\n\
object's values, writes every accepted combination to a text file or CSV,\n\
draws the result as an HTML page, and saves and loads every object in one\n\
text file. A command line makes, changes and searches objects from scripts.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program opens libedit itself, at a terminal, so dpkg-shlibdeps does not
# see it: the package names it.
if(BREVANE_HAVE_LIBEDIT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libedit2 (>= 3.1-20140620-0)")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
