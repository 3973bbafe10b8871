# The Windows package: `make package-windows` (see the Makefile) makes
# brevane-0.1-windows-x86_64.zip with the program, its Windows manual as an
# HTML page (packaging/WindowsManual.cmake) and the licence, in one folder brevane-0.1 that a person
# unpacks anywhere.
find_program(GROFF_PROGRAM groff REQUIRED)
set(brevane_zip_name brevane-${PROJECT_VERSION}-windows-x86_64)
set(brevane_zip_stage ${CMAKE_BINARY_DIR}/zip/brevane-${PROJECT_VERSION})
set(brevane_zip ${CMAKE_BINARY_DIR}/${brevane_zip_name}.zip)
add_custom_command(OUTPUT ${brevane_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${brevane_zip_stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:brevane> ${brevane_zip_stage}/brevane.exe
  COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF_PROGRAM} -DPAGE=${CMAKE_SOURCE_DIR}/doc/brevane.1
          -DOUT=${brevane_zip_stage}/brevane.html -P ${CMAKE_SOURCE_DIR}/packaging/WindowsManual.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${brevane_zip_stage}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip
          ${CMAKE_COMMAND} -E tar cf ${brevane_zip} --format=zip brevane-${PROJECT_VERSION}
  DEPENDS brevane ${CMAKE_SOURCE_DIR}/doc/brevane.1 ${CMAKE_SOURCE_DIR}/LICENSE
          ${CMAKE_SOURCE_DIR}/packaging/WindowsManual.cmake
  VERBATIM)
add_custom_target(package_windows DEPENDS ${brevane_zip})
