// The front end on Linux and other POSIX systems.
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sdl/system/system.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tramberla::sdl {
namespace {

// Every message is UTF-8. The X11 message box draws in the character set of
// the locale that the environment names (it sets that locale itself while
// it is open), so in the C locale a report would stop at its first accent
// or «. Any UTF-8 character set serves; C.UTF-8 is always there.
void ask_for_utf8_text() {
  const char* locale = std::setlocale(LC_CTYPE, "");
  const bool utf8 = locale && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, "C");
  if (utf8) return;
  const char* all = std::getenv("LC_ALL");
  setenv(all && *all ? "LC_ALL" : "LC_CTYPE", "C.UTF-8", 1);
}

}  // namespace

void connect_to_console() {}  // a terminal's streams are inherited as they are

bool has_text_output(bool) { return true; }

void write_text(std::string_view utf8, bool to_error) {
  std::FILE* stream = to_error ? stderr : stdout;
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
}

void prepare_system_for_sdl() {
  ask_for_utf8_text();
#if defined(__GLIBC__)
  // Pictures and textures come and go in large blocks (the splash alone is
  // a screenful). A fixed threshold keeps each such block in its own
  // mapping, returned when freed, instead of letting the heap keep it.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

std::tm local_time(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

}  // namespace tramberla::sdl
