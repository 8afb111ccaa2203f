# Runs the real executable without any display: --help and --version must
# answer and end without trying to open a window; an unknown option ends
# with status 2 and a message on standard error.
set(ENV{DISPLAY} "")
set(ENV{WAYLAND_DISPLAY} "")
execute_process(COMMAND "${GAME}" --help OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out MATCHES "^Uso: tramberla" OR NOT err STREQUAL "")
  message(FATAL_ERROR "--help: status ${status}\n${out}${err}")
endif()
execute_process(COMMAND "${GAME}" --version OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out STREQUAL "tramberla ${VERSION}\n")
  message(FATAL_ERROR "--version: status ${status}\n${out}${err}")
endif()
execute_process(COMMAND "${GAME}" --fullscreen OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "«--fullscreen»")
  message(FATAL_ERROR "unknown option: status ${status}\n${out}${err}")
endif()
