# Copies the data tree into the build folder. Files that a player changes
# while playing (the leaderboard and the settings) are copied only when they
# are missing, so rebuilding never wipes anybody's results.
if(NOT EXISTS "${SRC}")
  return()
endif()
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*")
foreach(rel IN LISTS files)
  set(from "${SRC}/${rel}")
  set(to "${DST}/${rel}")
  if(rel MATCHES "^Dati/")
    if(NOT EXISTS "${to}")
      configure_file("${from}" "${to}" COPYONLY)
    endif()
  else()
    configure_file("${from}" "${to}" COPYONLY)
  endif()
endforeach()
