# Runs the real tramberla-headless executable on a tiny data tree with a
# script on standard input, and checks its answers and exit statuses. RUNNER,
# when set, is Wine for a Windows executable, which sees this machine's
# folders under drive Z:, or node for a WebAssembly one, which sees them as
# they are.
set(root "${WORK}/")
if(RUNNER AND DRIVER MATCHES "\\.exe$")
  set(root "Z:${WORK}/")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/Tramberla/Dati" "${WORK}/Tramberla/Carte")
foreach(n RANGE 1 40)
  if(n LESS 10)
    set(n "0${n}")
  endif()
  file(WRITE "${WORK}/Tramberla/Carte/${n}.jpg" "card")
endforeach()
file(WRITE "${WORK}/Tramberla/Carte/Dorso Rosso.jpg" "red")
file(WRITE "${WORK}/Tramberla/Carte/Dorso Blu.jpg" "blue")
# The leaderboard the game ships (STARTING_DATA, its Dati folder); the
# settings are other ones, with both switches off.
file(COPY "${STARTING_DATA}/Classifica.txt" DESTINATION "${WORK}/Tramberla/Dati"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
string(ASCII 13 CR)
file(WRITE "${WORK}/Tramberla/Dati/Impostazioni.txt" "\"Anna\"${CR}\n\"Audio: No\"${CR}\n\"Musiche: No\"${CR}\n")

file(WRITE "${WORK}/script.txt" "advance 3000\nclick TxtGiocatore\nkey 13\nadvance 5400\nget lblPuoiGiocare\nkey 27\nclick lblEsci 0\nadvance 1500\nget lblPuoiGiocare\n")
execute_process(COMMAND ${RUNNER} "${DRIVER}" --candidates "${root}" INPUT_FILE "${WORK}/script.txt"
                OUTPUT_VARIABLE out RESULT_VARIABLE status)
# Byte for byte: a line end other than LF fails too.
set(expected "ready\nok\nok\nok\nok\nSì\nok\nok\nexited\n")
if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "unexpected run (status ${status}):\n${out}")
endif()
file(READ "${WORK}/Tramberla/Dati/Impostazioni.txt" settings HEX)
if(NOT settings STREQUAL "22416e6e61220d0a22417564696f3a204e6f220d0a224d7573696368653a204e6f220d0a")
  message(FATAL_ERROR "settings not written as expected: ${settings}")
endif()

# A missing card back stops start-up with a report naming the file.
file(REMOVE "${WORK}/Tramberla/Carte/Dorso Blu.jpg")
execute_process(COMMAND ${RUNNER} "${DRIVER}" --candidates "${root}" INPUT_FILE "${WORK}/script.txt"
                OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 1 OR NOT out MATCHES "^error: Impossibile caricare l'immagine «.*Tramberla[/\\]Carte[/\\]Dorso Blu.jpg»: file non trovato.\n$")
  message(FATAL_ERROR "unexpected failure report (status ${status}):\n${out}")
endif()
