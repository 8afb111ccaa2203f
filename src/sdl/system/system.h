// What the game's front end does differently on each system it is built for.
// Every system has its own definitions of these declarations
// (system_posix.cpp, system_windows.cpp) and CMake compiles only that
// system's.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace tramberla::sdl {

// First thing in main: a program built without a console of its own
// (Windows' windowed programs) writes into the console it was started from,
// if any, so that --help and error reports reach a player who typed the
// command.
void connect_to_console();

// Whether the person who started the program can read what it writes on
// standard output, or error: a terminal, a console, a file or a pipe.
bool has_text_output(bool to_error);

// Text for whoever started the program, on standard output or error as it
// is: UTF-8 reaches a console as the characters it stands for.
void write_text(std::string_view utf8, bool to_error);

// Before SDL starts: whatever the system needs for SDL's windows and
// message boxes to show the game's UTF-8 text, and for the game's large
// pictures not to stay in the heap once freed.
void prepare_system_for_sdl();

// The wall-clock time on this machine's clock and time zone.
std::tm local_time(std::time_t when);

}  // namespace tramberla::sdl
