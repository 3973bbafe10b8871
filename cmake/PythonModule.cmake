# The Python module `brevane` (src/python), built with pybind11 for the
# system's Python (/usr/bin/python3, whose dist-packages the package fills)
# where pybind11 is found: Debian's pybind11-dev and python3-dev. Its output
# goes to build/python, beside its type stubs.
set(BREVANE_PYTHON AUTO CACHE STRING
    "The Python module: AUTO (where pybind11 is found), ON (required) or OFF")
set_property(CACHE BREVANE_PYTHON PROPERTY STRINGS AUTO ON OFF)
# Kept in the cache so that `make python` can tell whether there is a module.
set(BREVANE_HAVE_PYTHON_MODULE OFF CACHE INTERNAL "")
# A module built with the sanitizers would need their runtime loaded before
# Python: those builds test the program alone.
if(WIN32 OR BREVANE_PYTHON STREQUAL "OFF" OR BREVANE_SANITIZE OR BREVANE_FUZZ)
  return()
endif()

if(NOT DEFINED Python_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python 3 COMPONENTS Interpreter Development.Module QUIET)
if(Python_FOUND)
  set(PYBIND11_FINDPYTHON ON)
  find_package(pybind11 CONFIG QUIET)
endif()
if(NOT pybind11_FOUND)
  if(BREVANE_PYTHON STREQUAL "ON")
    message(FATAL_ERROR "BREVANE_PYTHON is ON but pybind11 or Python's headers were not found "
                        "(Debian: pybind11-dev python3-dev)")
  endif()
  message(STATUS "brevane ${PROJECT_VERSION}: the Python module is skipped: pybind11 not found "
                 "(Debian: pybind11-dev python3-dev)")
  return()
endif()
set(BREVANE_HAVE_PYTHON_MODULE ON CACHE INTERNAL "")
# The interpreter the module is for, which `make bench` runs its figures with.
set(BREVANE_PYTHON_EXECUTABLE ${Python_EXECUTABLE} CACHE INTERNAL "")
message(STATUS "brevane ${PROJECT_VERSION}: the Python module for Python ${Python_VERSION}")

# The engine's libraries go into a shared object too: built a second time,
# position-independent, for the module alone, so that the program keeps its
# own build (position-independent code cost its search about 1.5 %).
# The module's folders are those cmake/Layers.cmake lets it use.
brevane_layers_below(python_layers python)
list(JOIN python_layers "|" python_layer_names)
foreach(name ${python_layers})
  get_target_property(sources brevane_${name} SOURCES)
  get_target_property(includes brevane_${name} INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(links brevane_${name} LINK_LIBRARIES)
  list(TRANSFORM links REPLACE "^brevane_(${python_layer_names})$" "brevane_pic_\\1")
  add_library(brevane_pic_${name} STATIC EXCLUDE_FROM_ALL ${sources})
  set_target_properties(brevane_pic_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(brevane_pic_${name} PUBLIC ${includes})
  target_link_libraries(brevane_pic_${name} PUBLIC ${links})
  # Calls inside a library still inlined, as in the program's build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(brevane_pic_${name} PRIVATE -fno-semantic-interposition)
  endif()
endforeach()

pybind11_add_module(brevane_python MODULE NO_EXTRAS
  src/python/Module.cpp
  src/python/ObjectBinding.cpp
  src/python/StateBinding.cpp
  src/python/AnswerBinding.cpp
  src/python/PairBinding.cpp
  src/python/FamilyBinding.cpp
  src/python/FamilySearchBinding.cpp
  src/python/InterpreterCheck.cpp)
set(root ${CMAKE_BINARY_DIR}/include/python)
file(MAKE_DIRECTORY ${root})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/python ${root}/python SYMBOLIC)
target_include_directories(brevane_python PRIVATE ${root})
set(python_links ${brevane_uses_python})
list(TRANSFORM python_links PREPEND brevane_pic_)
target_link_libraries(brevane_python PRIVATE brevane_flags ${python_links})
# The interpreter and the NumPy the module is built for, which its import
# names where NumPy cannot be imported.
execute_process(COMMAND ${Python_EXECUTABLE} -c "import numpy; print(numpy.__version__)"
                OUTPUT_VARIABLE numpy_version OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT numpy_version MATCHES "^[0-9][0-9.]*")
  message(STATUS "brevane ${PROJECT_VERSION}: ${Python_EXECUTABLE} has no NumPy: the module's "
                 "tests need it (Debian: python3-numpy)")
  set(numpy_version "1")
endif()
target_compile_definitions(brevane_python PRIVATE BREVANE_VERSION="${PROJECT_VERSION}"
                           BREVANE_BUILT_FOR_PYTHON="${Python_EXECUTABLE}"
                           BREVANE_NUMPY_VERSION="${numpy_version}")
set(BREVANE_PYTHON_DIR ${CMAKE_BINARY_DIR}/python)
set_target_properties(brevane_python PROPERTIES OUTPUT_NAME brevane
                      LIBRARY_OUTPUT_DIRECTORY ${BREVANE_PYTHON_DIR})
add_custom_command(TARGET brevane_python POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different
                           ${CMAKE_SOURCE_DIR}/src/python/brevane.pyi ${BREVANE_PYTHON_DIR}/brevane.pyi)

# Installed where the system's Python finds its packages, for the package
# python3-brevane.
execute_process(COMMAND ${Python_EXECUTABLE} -c
                        "import sysconfig; print(sysconfig.get_path('purelib', 'deb_system'))"
                OUTPUT_VARIABLE python_dist_packages OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
if(NOT python_dist_packages MATCHES "dist-packages")
  set(python_dist_packages /usr/lib/python3/dist-packages)
endif()
string(REGEX REPLACE "^/usr/" "" python_dist_packages "${python_dist_packages}")
install(TARGETS brevane_python LIBRARY DESTINATION ${python_dist_packages} COMPONENT python)
install(FILES ${CMAKE_SOURCE_DIR}/src/python/brevane.pyi DESTINATION ${python_dist_packages}
        COMPONENT python)
