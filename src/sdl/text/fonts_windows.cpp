// The font files on Windows, which has no fontconfig: looked up by file
// name. Times New Roman and Arial come with every Windows; the folder
// "fonts" beside the program carries their Liberation twins (and a font for
// other scripts) for a Windows without them.
#define WIN32_LEAN_AND_MEAN
#include <SDL.h>
#include <windows.h>

#include <string>
#include <vector>

#include "sdl/text/fonts.h"

namespace tramberla::sdl {
namespace {

std::string utf8(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.pop_back();  // the terminating zero
  return text;
}

struct FontFolders {
  // The machine's fonts, then the player's own (installed "for this user
  // only").
  std::vector<std::string> system;
  // The program's own, beside it; empty when its folder is unknown.
  std::string program;
};

FontFolders font_folders() {
  FontFolders folders;
  wchar_t path[MAX_PATH];
  // The system's folder, not the per-session copy that old programs on a
  // terminal server get from GetWindowsDirectory.
  const UINT length = GetSystemWindowsDirectoryW(path, MAX_PATH);
  if (length > 0 && length < MAX_PATH) folders.system.push_back(utf8(path) + "\\Fonts\\");
  const DWORD local = GetEnvironmentVariableW(L"LOCALAPPDATA", path, MAX_PATH);
  if (local > 0 && local < MAX_PATH) folders.system.push_back(utf8(path) + "\\Microsoft\\Windows\\Fonts\\");
  if (char* base = SDL_GetBasePath()) {
    folders.program = std::string(base) + "fonts\\";
    SDL_free(base);
  }
  return folders;
}

}  // namespace

// The font files are found by name, and SDL_ttf opens each when it is
// first drawn with: nothing to get ready.
void start_font_lookup() {}

std::string font_file(FontFace face, bool bold, bool italic) {
  FontFolders folders = font_folders();
  if (!folders.program.empty()) folders.system.push_back(folders.program);
  return font_file_in(folders.system, face, bold, italic);
}

std::string fallback_font_file(FontFace, bool bold, bool italic, char32_t character) {
  // Segoe UI (Windows' own face since Vista) in the line's style covers the
  // alphabets of Europe, the Middle East and Africa; then one font for each
  // large script that it lacks, as Windows installs them; Arial Unicode
  // where Office brought it. The program's own DejaVu Sans comes last, for a
  // Windows with none of them.
  static constexpr const char* kSegoe[] = {"segoeui.ttf", "segoeuib.ttf", "segoeuii.ttf", "segoeuiz.ttf"};
  static constexpr const char* kScripts[] = {
      "seguisym.ttf",  // symbols and rarer alphabets
      "msyh.ttc",      // Chinese (simplified), and most of CJK
      "msjh.ttc",      // Chinese (traditional)
      "YuGothM.ttc",   // Japanese
      "meiryo.ttc",    // Japanese, before Windows 8.1
      "malgun.ttf",    // Korean
      "Nirmala.ttf",   // the scripts of India
      "LeelawUI.ttf",  // Thai, Lao, Khmer
      "ebrima.ttf",    // the scripts of Africa
      "ARIALUNI.TTF",  // Arial Unicode MS
      "seguiemj.ttf",  // emoji
  };
  const FontFolders folders = font_folders();
  std::vector<std::string> files;
  for (const std::string& folder : folders.system) {
    files.push_back(folder + kSegoe[(bold ? 1 : 0) + (italic ? 2 : 0)]);
    if (bold || italic) files.push_back(folder + kSegoe[0]);
    for (const char* name : kScripts) files.push_back(folder + name);
  }
  if (!folders.program.empty()) {
    if (bold) files.push_back(folders.program + "DejaVuSans-Bold.ttf");
    files.push_back(folders.program + "DejaVuSans.ttf");
  }
  return first_font_with(files, character);
}

}  // namespace tramberla::sdl
