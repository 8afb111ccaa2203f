# Runs the real executable without any display: --help and --version must
# answer and end without trying to open a window; an unknown option ends
# with status 2 and a message on standard error. EMULATOR, when given, runs
# the executable of a cross build (Wine); there a windowed program's output
# reaches the pipes too.
set(ENV{DISPLAY} "")
set(ENV{WAYLAND_DISPLAY} "")
execute_process(COMMAND ${EMULATOR} "${GAME}" --help OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out MATCHES "^Uso: tramberla" OR NOT err STREQUAL "")
  message(FATAL_ERROR "--help: status ${status}\n${out}${err}")
endif()
execute_process(COMMAND ${EMULATOR} "${GAME}" --version OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out STREQUAL "tramberla ${VERSION}\n")
  message(FATAL_ERROR "--version: status ${status}\n${out}${err}")
endif()
execute_process(COMMAND ${EMULATOR} "${GAME}" --fullscreen OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "«--fullscreen»")
  message(FATAL_ERROR "unknown option: status ${status}\n${out}${err}")
endif()
# Arguments and answers are UTF-8 whatever the system's code page.
execute_process(COMMAND ${EMULATOR} "${GAME}" "città" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 2 OR NOT err MATCHES "«città»")
  message(FATAL_ERROR "argument in UTF-8: status ${status}\n${out}${err}")
endif()
# A display named but not there (a server gone) is told apart from none at
# all, in Italian.
if(NOT EMULATOR)
  # A number no X server of this machine answers on: neither one whose socket
  # is in this /tmp nor one reached through its abstract socket (an Xvfb of
  # another test, or of a root with a /tmp of its own).
  set(sockets "")
  if(EXISTS /proc/net/unix)
    file(READ /proc/net/unix sockets)
  endif()
  set(free 77)
  while(EXISTS "/tmp/.X${free}-lock" OR EXISTS "/tmp/.X11-unix/X${free}" OR sockets MATCHES "/X${free}\n")
    math(EXPR free "${free} + 1")
  endwhile()
  set(ENV{DISPLAY} ":${free}")
  set(ENV{SDL_AUDIODRIVER} "dummy")
  # System libraries (D-Bus) keep allocations the leak checker would report.
  set(ENV{ASAN_OPTIONS} "detect_leaks=0")
  execute_process(COMMAND "${GAME}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 1 OR NOT err MATCHES "il display grafico «:${free}» non risponde")
    message(FATAL_ERROR "unreachable display: status ${status}\n${out}${err}")
  endif()
  set(ENV{DISPLAY} "")
  execute_process(COMMAND "${GAME}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 1 OR NOT err MATCHES "manca un display grafico")
    message(FATAL_ERROR "no display: status ${status}\n${out}${err}")
  endif()
endif()
