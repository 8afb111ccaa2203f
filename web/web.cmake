# The game as a web page (included from src/sdl/CMakeLists.txt when building
# with emscripten): page/tramberla.js, .wasm and .data, and the second data
# package page/tramberla-later.js and .data. scripts/web puts the page
# together around these.

# Liberation 2 (fonts-liberation2): the metric twins of Times New Roman and
# Arial, in the styles the window and its reports draw with.
set(TRAMBERLA_LIBERATION2_FONTS /usr/share/fonts/truetype/liberation2 CACHE PATH
  "The Liberation 2 fonts (Debian package fonts-liberation2)")
set(web_fonts
  LiberationSerif-Regular.ttf LiberationSerif-Bold.ttf LiberationSerif-BoldItalic.ttf
  LiberationSans-Regular.ttf LiberationSans-Bold.ttf)
# The page carries the fonts cut down to the alphabets a player's name may
# be typed in (Latin, Greek, Cyrillic) and the punctuation the texts use:
# half the bytes that the first frame waits for. Outlines, hinting and
# kerning are kept, so the text looks as on the desktop.
find_program(TRAMBERLA_PYFTSUBSET pyftsubset)
if(NOT TRAMBERLA_PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset not found: install fonttools")
endif()
set(web_font_unicodes
  "U+0020-007E,U+00A0-024F,U+02B0-02FF,U+0370-03FF,U+0400-04FF,U+1E00-1EFF,U+2000-206F,U+20A0-20CF,U+2100-214F,U+FFFD")

# Two packages. The first holds what the start screen needs (the player's
# data, the two card backs, the fonts) and is loaded before the game starts;
# the second, the card faces and the sound effects, is fetched by the page
# once the first frame is on the screen (web/tramberla-page.js), while the
# splash shows. The MIDI tunes are in neither: the page plays them as Ogg
# files rendered beside it (scripts/web).
set(web_data ${CMAKE_BINARY_DIR}/web-data)
set(web_first ${web_data}/first)
set(web_later ${web_data}/later)
set(web_data_inputs)
set(stage_commands)
foreach(name ${web_fonts})
  if(NOT EXISTS ${TRAMBERLA_LIBERATION2_FONTS}/${name})
    message(FATAL_ERROR "${TRAMBERLA_LIBERATION2_FONTS}/${name} not found: install fonts-liberation2 "
                        "or set TRAMBERLA_LIBERATION2_FONTS")
  endif()
  list(APPEND web_data_inputs ${TRAMBERLA_LIBERATION2_FONTS}/${name})
  list(APPEND stage_commands COMMAND ${TRAMBERLA_PYFTSUBSET} ${TRAMBERLA_LIBERATION2_FONTS}/${name}
       --unicodes=${web_font_unicodes} --layout-features=* --legacy-kern --hinting-tables=* --name-IDs=*
       --name-languages=* --notdef-outline
       --output-file=${web_first}/fonts/${name})
endforeach()
# The data tree but for the MIDI tunes and the notes for developers.
file(GLOB_RECURSE data_files RELATIVE ${CMAKE_SOURCE_DIR}/data/Tramberla ${CMAKE_SOURCE_DIR}/data/Tramberla/*)
list(FILTER data_files EXCLUDE REGEX "^Musiche/|README\\.md$")
foreach(file ${data_files})
  if(file MATCHES "^Dati/|^Carte/Dorso ")
    set(package ${web_first})
  else()
    set(package ${web_later})
  endif()
  list(APPEND web_data_inputs ${CMAKE_SOURCE_DIR}/data/Tramberla/${file})
  list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/Tramberla/${file}
       ${package}/Tramberla/${file})
endforeach()
set(web_data_stamp ${CMAKE_BINARY_DIR}/web-data.stamp)
add_custom_command(
  OUTPUT ${web_data_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${web_data}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_first}/fonts
  ${stage_commands}
  COMMAND ${CMAKE_COMMAND} -E touch ${web_data_stamp}
  DEPENDS ${web_data_inputs}
  COMMENT "Staging the page's data"
  VERBATIM)
add_custom_target(web_data DEPENDS ${web_data_stamp})

# The second package and the script that puts its files in place.
set(web_later_outputs ${CMAKE_BINARY_DIR}/page/tramberla-later.data ${CMAKE_BINARY_DIR}/page/tramberla-later.js)
add_custom_command(
  OUTPUT ${web_later_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/page
  COMMAND ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager tramberla-later.data
          --preload ${web_later}/Tramberla@/usr/share/games/Tramberla --js-output=tramberla-later.js
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/page
  DEPENDS ${web_data_stamp}
  COMMENT "Packing the card faces and the sounds"
  VERBATIM)
add_custom_target(web_later ALL DEPENDS ${web_later_outputs})

add_executable(tramberla ${CMAKE_CURRENT_SOURCE_DIR}/web_main.cpp)
target_link_libraries(tramberla PRIVATE tramberla_sdl)
add_dependencies(tramberla web_data web_later)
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
  "SHELL:--preload-file ${web_first}/Tramberla@/usr/share/games/Tramberla"
  "SHELL:--preload-file ${web_first}/fonts@/fonts")
