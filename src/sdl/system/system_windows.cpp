// The front end on Windows. The game is a windowed program (it opens no
// console window of its own when started from Explorer), so it has standard
// streams only when whoever started it passed some.
#define WIN32_LEAN_AND_MEAN
#include <SDL.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "sdl/system/system.h"

namespace tramberla::sdl {
namespace {

bool usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

std::wstring wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
  return text;
}

}  // namespace

void connect_to_console() {
  // Streams redirected to a file or a pipe are kept; missing ones are the
  // console of the program that started this one (cmd, PowerShell), if it
  // has one. Nothing waits for a windowed program there, so the text may
  // come after the next prompt: the price of having no console window of
  // our own for the players who start the game from its icon.
  const bool out = usable(GetStdHandle(STD_OUTPUT_HANDLE));
  const bool err = usable(GetStdHandle(STD_ERROR_HANDLE));
  if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (!usable(console)) return;
  if (!out) SetStdHandle(STD_OUTPUT_HANDLE, console);
  if (!err) SetStdHandle(STD_ERROR_HANDLE, console);
  // For whatever still writes through the C library's streams.
  FILE* ignored = nullptr;
  if (!out) ignored = std::freopen("CONOUT$", "w", stdout);
  if (!err) ignored = std::freopen("CONOUT$", "w", stderr);
  (void)ignored;
}

bool has_text_output(bool to_error) { return usable(GetStdHandle(to_error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)); }

void write_text(std::string_view utf8, bool to_error) {
  const HANDLE handle = GetStdHandle(to_error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (!usable(handle)) return;
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(handle, &mode)) {
    // A console shows bytes in its own code page (850 in Italy), where
    // UTF-8's accents and « » would come out as pairs of wrong letters; its
    // wide characters are the same everywhere. Changing the console's code
    // page instead would outlast the game.
    const std::wstring text = wide(utf8);
    WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  } else {
    // Files and pipes get UTF-8, as on every other system.
    WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  }
}

// SDL talks to Windows in wide characters, and its message boxes take
// UTF-8: nothing to ask for. The heap returns large blocks by itself.
void prepare_system_for_sdl() {}

std::tm local_time(std::time_t when) {
  std::tm local{};
  localtime_s(&local, &when);
  return local;
}

}  // namespace tramberla::sdl
