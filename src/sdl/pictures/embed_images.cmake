# Turns the program's own pictures into C++ byte arrays, so that the game
# needs no file of its own at run time.
# -DOUT=<generated .cpp> -DNAMES=<symbol;...> -DFILES=<path;...>
list(LENGTH NAMES count)
math(EXPR last "${count} - 1")
set(body "// Generated from assets/builtin at build time; do not edit.\n#include <cstddef>\n\nnamespace tramberla::embedded {\n")
foreach(i RANGE ${last})
  list(GET NAMES ${i} name)
  list(GET FILES ${i} path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hex_len)
  math(EXPR size "${hex_len} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Break the one huge line so that compilers and editors stay happy.
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
  string(APPEND body "extern const unsigned char ${name}[] = {\n${bytes}\n};\nextern const std::size_t ${name}_size = ${size};\n")
endforeach()
string(APPEND body "}  // namespace tramberla::embedded\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
