# Copyright 2026 The Tramberla developers
# The Windows icon, made from the same pictures as the desktop icons:
#   cmake -DICOTOOL=... [-DCONVERT=...] -DICONS=<hicolor folder> -DNAME=<file name>
#         -DWORK=<scratch folder> -DOUT=<file.ico> -P make_icon.cmake
# Windows picks the size it needs from the .ico and shrinks the next larger
# one for the others; the small sizes of the taskbar and title bar are made
# here with ImageMagick when it is there, since a shrunken 48 px picture
# comes out blurred at 16 px.
file(MAKE_DIRECTORY "${WORK}")
set(pictures)
if(CONVERT)
  foreach(size 16 24 32)
    execute_process(
      COMMAND "${CONVERT}" "${ICONS}/256x256/apps/${NAME}" -strip -resize ${size}x${size} "PNG32:${WORK}/${size}.png"
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${CONVERT} could not make the ${size} px icon")
    endif()
    list(APPEND pictures "${WORK}/${size}.png")
  endforeach()
endif()
foreach(size 48 64 128)
  list(APPEND pictures "${ICONS}/${size}x${size}/apps/${NAME}")
endforeach()
# The largest stays a PNG inside the .ico, as Windows Vista and later read it.
execute_process(COMMAND "${ICOTOOL}" -c -o "${OUT}" ${pictures} -r "${ICONS}/256x256/apps/${NAME}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${ICOTOOL} could not make ${OUT}")
endif()
