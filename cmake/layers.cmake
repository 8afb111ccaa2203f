# One library per layer, linked as src/layers.txt says and no further.
#
#   tramberla_layer(<layer> <sources>...)
#
# makes the static library tramberla_<layer> (a "/" in a room's name becomes
# "_": sdl/audio is tramberla_sdl_audio) from the sources, and links it,
# publicly, to the libraries of the layers the list lets it use. The
# platform layer is whichever system's library tramberla_native_platform
# names.
#
# With TRAMBERLA_LINK_CHECK on, each core layer is also linked on its own as
# a shared object that may leave no symbol undefined: a call into a layer
# the list does not grant then fails the build at link time, as an include
# of one fails scripts/check-layers.

file(STRINGS ${CMAKE_SOURCE_DIR}/src/layers.txt tramberla_layer_lines REGEX "^[a-z]")
set(TRAMBERLA_LAYERS)
foreach(line IN LISTS tramberla_layer_lines)
  string(REGEX REPLACE "[ \t]+" ";" words "${line}")
  list(POP_FRONT words layer)
  if(layer STREQUAL "core-headers")
    continue()
  endif()
  list(POP_FRONT words kind)
  list(APPEND TRAMBERLA_LAYERS ${layer})
  set(TRAMBERLA_LAYER_KIND_${layer} ${kind})
  set(TRAMBERLA_LAYER_USES_${layer} ${words})
endforeach()

function(tramberla_layer_target layer out)
  if(layer STREQUAL "platform")
    set(${out} tramberla_native_platform PARENT_SCOPE)
  else()
    string(REPLACE "/" "_" name "${layer}")
    set(${out} tramberla_${name} PARENT_SCOPE)
  endif()
endfunction()

function(tramberla_layer layer)
  if(NOT DEFINED TRAMBERLA_LAYER_KIND_${layer})
    message(FATAL_ERROR "${layer} is no layer of src/layers.txt")
  endif()
  tramberla_layer_target(${layer} target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(used IN LISTS TRAMBERLA_LAYER_USES_${layer})
    tramberla_layer_target(${used} used_target)
    target_link_libraries(${target} PUBLIC ${used_target})
  endforeach()
  if(TRAMBERLA_LINK_CHECK AND TRAMBERLA_LAYER_KIND_${layer} STREQUAL "core")
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    add_library(${target}_link_check SHARED ${CMAKE_SOURCE_DIR}/cmake/link_check.cpp)
    target_link_libraries(${target}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
    target_link_options(${target}_link_check PRIVATE -Wl,--no-undefined)
    foreach(used IN LISTS TRAMBERLA_LAYER_USES_${layer})
      tramberla_layer_target(${used} used_target)
      target_link_libraries(${target}_link_check PRIVATE ${used_target})
    endforeach()
  endif()
endfunction()
