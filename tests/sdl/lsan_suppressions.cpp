// System libraries keep some memory for the life of the process (fontconfig's
// configuration, D-Bus connections opened by SDL). The leak checker of the
// sanitizer build is told so here, because test runners do not reliably pass
// LSAN_OPTIONS through.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libubsan.so\n";
}
