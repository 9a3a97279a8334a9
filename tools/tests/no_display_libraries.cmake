# Fails when the program or library PROGRAM needs, directly or through the libraries it needs, one of
# Qt's GUI, widget or OpenGL libraries or an OpenGL/EGL library: what ldd lists is what the loader maps.
# cmake -DPROGRAM=<file> -P no_display_libraries.cmake
if(NOT DEFINED PROGRAM OR NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "No program to look at: '${PROGRAM}'")
endif()
execute_process(COMMAND ldd "${PROGRAM}" RESULT_VARIABLE _result OUTPUT_VARIABLE _needed ERROR_VARIABLE _error)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed (${_result}): ${_error}")
endif()
if(NOT _needed MATCHES "libc\\.so")
  message(FATAL_ERROR "ldd ${PROGRAM} listed no C library, so its list cannot be trusted:\n${_needed}")
endif()
string(REGEX MATCHALL
       "lib(Qt6Gui|Qt6Widgets|Qt6OpenGL|Qt6OpenGLWidgets|EGL|GL|GLX|GLU|OpenGL|GLdispatch)\\.so[.0-9]*"
       _display "${_needed}")
if(_display)
  list(REMOVE_DUPLICATES _display)
  list(JOIN _display ", " _names)
  message(FATAL_ERROR "${PROGRAM} needs display libraries: ${_names}")
endif()
message(STATUS "${PROGRAM} needs no display library")
