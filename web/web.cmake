# The game as a web page (included from src/sdl/CMakeLists.txt when building
# with emscripten): page/tramberla.js, .wasm and .data. The data tree and the
# fonts travel in the .data, loaded into memory before the game starts; the
# tunes are not in it (scripts/web renders them beside the page, fetched one
# at a time). scripts/web puts the page together around these.

# Liberation 2 (fonts-liberation2): the metric twins of Times New Roman and
# Arial, in the styles the window and its reports draw with.
set(TRAMBERLA_LIBERATION2_FONTS /usr/share/fonts/truetype/liberation2 CACHE PATH
  "The Liberation 2 fonts (Debian package fonts-liberation2)")
set(web_fonts
  LiberationSerif-Regular.ttf LiberationSerif-Bold.ttf LiberationSerif-BoldItalic.ttf
  LiberationSans-Regular.ttf LiberationSans-Bold.ttf)

set(web_data ${CMAKE_BINARY_DIR}/web-data)
set(web_data_inputs)
set(web_data_outputs)
foreach(name ${web_fonts})
  if(NOT EXISTS ${TRAMBERLA_LIBERATION2_FONTS}/${name})
    message(FATAL_ERROR "${TRAMBERLA_LIBERATION2_FONTS}/${name} not found: install fonts-liberation2 "
                        "or set TRAMBERLA_LIBERATION2_FONTS")
  endif()
  list(APPEND web_data_inputs ${TRAMBERLA_LIBERATION2_FONTS}/${name})
endforeach()
# The data tree but for the MIDI tunes, which the page plays as Ogg files,
# and the notes for developers.
file(GLOB_RECURSE data_files RELATIVE ${CMAKE_SOURCE_DIR}/data/Tramberla ${CMAKE_SOURCE_DIR}/data/Tramberla/*)
list(FILTER data_files EXCLUDE REGEX "^Musiche/|README\\.md$")
set(copy_commands)
foreach(file ${data_files})
  list(APPEND web_data_inputs ${CMAKE_SOURCE_DIR}/data/Tramberla/${file})
  list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/Tramberla/${file}
       ${web_data}/Tramberla/${file})
endforeach()
foreach(name ${web_fonts})
  list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy ${TRAMBERLA_LIBERATION2_FONTS}/${name}
       ${web_data}/fonts/${name})
endforeach()
set(web_data_stamp ${CMAKE_BINARY_DIR}/web-data.stamp)
add_custom_command(
  OUTPUT ${web_data_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${web_data}
  ${copy_commands}
  COMMAND ${CMAKE_COMMAND} -E touch ${web_data_stamp}
  DEPENDS ${web_data_inputs}
  COMMENT "Staging the page's data"
  VERBATIM)
add_custom_target(web_data DEPENDS ${web_data_stamp})

add_executable(tramberla ${CMAKE_CURRENT_SOURCE_DIR}/web_main.cpp)
target_link_libraries(tramberla PRIVATE tramberla_sdl)
add_dependencies(tramberla web_data)
set_target_properties(tramberla PROPERTIES
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page
  LINK_DEPENDS ${web_data_stamp})
target_link_options(tramberla PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  # The browser's storage, mounted by the page (web/tramberla.js).
  -lidbfs.js
  # SDL's Web Audio resumes its context at the player's first click or key
  # with these, as browsers let sound start only then (in a file: a "$" on
  # a command line would be the shell's).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json
  "SHELL:--preload-file ${web_data}/Tramberla@/usr/share/games/Tramberla"
  "SHELL:--preload-file ${web_data}/fonts@/fonts")
