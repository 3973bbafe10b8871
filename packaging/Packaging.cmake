# The Debian packages, built by CPack: `make package` (see the Makefile)
# makes brevane_0.1-1_amd64.deb with the program, its manual page
# (compressed), the copyright file and the changelog, and, where the Python
# module is built, python3-brevane_0.1-1_amd64.deb with the module and its
# type stubs in the system's dist-packages; their dependencies are computed
# from the binaries by dpkg-shlibdeps.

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

install(TARGETS brevane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT brevane)
install(FILES ${brevane_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT brevane)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${brevane_changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT brevane)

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
  set(CPACK_DEBIAN_BREVANE_PACKAGE_DEPENDS "libedit2 (>= 3.1-20140620-0)")
endif()
# One package per component: the program's, and the Python module's.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_BREVANE_PACKAGE_NAME brevane)
set(CPACK_DEBIAN_BREVANE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_COMPONENTS_ALL brevane)
if(BREVANE_HAVE_PYTHON_MODULE)
  list(APPEND CPACK_COMPONENTS_ALL python)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${brevane_changelog_gz}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/python3-brevane COMPONENT python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-brevane)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The module is built for this Python: the versions it runs on.
  string(REGEX MATCH "^[0-9]+\\.[0-9]+" python_minor "${Python_VERSION}")
  math(EXPR python_next "${Python_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${python_minor}~), python3 (<< 3.${python_next}), python3-numpy")
  # After the one summary line of both packages.
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
      "The Python module brevane runs Brevane's exhaustive budget search from\n\
Python: it makes, loads and saves the program's data objects through the\n\
program's own saved-state reader, writer and folder lock, and gives each\n\
object's accepted combinations, balance windows and range shifts as NumPy\n\
arrays.")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
