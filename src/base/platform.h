// The few things the game needs from the machine it runs on: the game
// reaches the operating system only through these. The real program fills
// them with the POSIX and SDL2 implementations; tests and the headless
// driver with virtual time, a recording player and files whose writes can be
// made to fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tramberla {

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Monotonic milliseconds since the window was created, and the wall clock's
// time of day (the random draw mixes its minute and second in).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t now_ms() const = 0;
  virtual TimeOfDay time_of_day() const = 0;
  // Seed for the pseudo-random generator, taken once at start-up.
  virtual uint64_t random_seed() const = 0;
};

// The window's audio channels: sound effects and tunes, each its own player.
inline constexpr int kChannels = 53;

// One media player per audio channel: a file name, set once, and four
// commands. Commands never wait and never report failure.
class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  virtual void set_file(int channel, const std::string& path) = 0;
  virtual void command(int channel, std::string_view command) = 0;
};

// Loads a picture file so that it can be shown. A file that cannot be
// loaded throws FatalError: the game never shows a card it cannot read.
class PictureLoader {
 public:
  virtual ~PictureLoader() = default;
  virtual void load(const std::string& path) = 0;
};

// The steps of an atomic write, in order: a temporary file is created
// beside the target, written, flushed to disk, closed, and renamed over the
// target.
enum class WriteStep { Create, Write, Sync, Close, Rename };

// The most the game reads of one file, or writes. A real leaderboard is 40
// short lines, yet the name box takes a name of any length and the ranking
// may put it in all twenty name cells: two million characters each (one
// byte each in the file's code page) make a 40 MB leaderboard that must
// still load. Anything bigger is no file of the game's (/dev/zero behind a
// link, a disk image dropped there by mistake) and would only fill the
// memory; the game never writes what it would refuse to read back.
inline constexpr size_t kMaxFileBytes = size_t{64} << 20;

// What claiming a folder for this run found.
enum class FolderClaim {
  Ours,       // this run holds it, until its Files object ends
  Another,    // another running copy of the game holds it
  Unguarded,  // it cannot be claimed here (a file system without locks, a
              // folder that cannot be opened): the run goes on unguarded
};

// The files of the data tree. Failures throw FatalError naming the file and
// the reason, in Italian.
class Files {
 public:
  virtual ~Files() = default;
  // Whether a file exists, answered with the file's name as the file system
  // stores it (which may differ in letter case from the name asked for).
  virtual std::optional<std::string> stored_name(const std::string& path) const = 0;
  // Only a regular file (after following links) of at most kMaxFileBytes
  // is read: anything else is refused before a byte is read, so that a
  // pipe never blocks and a device never fills the memory.
  virtual std::string read_whole(const std::string& path) const = 0;
  // At every moment either the old or the new contents are on disk, whole;
  // a failure leaves the old file untouched and no temporary behind. A
  // symbolic link that this player or the administrator made is written
  // through (what it leads to gets the new contents), and the file keeps
  // its permissions, owner and group as far as this player may set them.
  virtual void write_atomically(const std::string& path, std::string_view bytes) = 0;
  // Where the bytes of `path` live: the file its chain of symbolic links
  // ends at (links written through, as above), or `path` itself when it is
  // no link (or is missing). An atomic write makes its temporary file
  // beside it.
  virtual std::string final_path(const std::string& path) const = 0;
  // Makes `folder` (a prefix ending in a separator) this run's own until
  // this object ends, without leaving anything in it: no other running copy
  // of the game can claim it meanwhile. Claiming a folder this object holds
  // already answers Ours.
  virtual FolderClaim claim_folder(const std::string& folder) = 0;
  // Deletes what atomic writes of `path` left behind when the program was
  // killed between making their temporary file and renaming it, and the
  // trial files of folder_writable: names of exactly the form they make,
  // beside final_path(path). Nothing is done unless this object holds that
  // folder, for only then can no other copy be writing them; what cannot be
  // deleted stays, unreported.
  virtual void remove_stale_temporaries(const std::string& path) = 0;
  // Whether this player can make a file in `folder` (a prefix ending in a
  // separator): answered by making one and deleting it again, since
  // permission bits, read-only media and Windows' access lists all have a
  // say.
  virtual bool folder_writable(const std::string& folder) const = 0;
  // Why a save of `path` could not be made now, in the words of a failed
  // save's report ("accesso negato", ...); empty when it could. Tried the
  // way the save goes: a file made and deleted again beside
  // final_path(path) (counted as a Create step), and the file found there
  // asked whether the system lets it be replaced.
  virtual std::string save_obstacle(const std::string& path) const = 0;
};

struct PixelSize {
  int width = 1024;
  int height = 768;
};

// The player's own data tree, made beside a shared one that the game must
// not write into.
class PlayerDataFolder {
 public:
  virtual ~PlayerDataFolder() = default;
  // Makes sure the player's own tree stands ready, its pictures, sounds and
  // tunes taken from the shared tree under `shared_root`. Never throws: what
  // could not be done comes back as a report for the player, empty when the
  // tree is in place.
  virtual std::string prepare(const std::string& shared_root) = 0;
  // Removes what a preparation cut short (the game killed while it made the
  // tree) left in it. Only while this run holds the tree's data folder.
  virtual void remove_leftovers() = 0;
  // The folder prefix that holds the player's tree, one of the candidates.
  virtual const std::string& root() const = 0;
};

// A voice for players who cannot see the table: short Italian sentences,
// one at a time. A new one cuts short the one being said, as a screen
// reader does when its cursor moves on. Never waits and never reports
// failure to the game: a machine without a speech service stays silent
// (the implementation tells the player once).
class Speech {
 public:
  virtual ~Speech() = default;
  virtual void say(std::string_view text) = 0;
  // Silence, at once.
  virtual void stop() = 0;
};

class Screen {
 public:
  virtual ~Screen() = default;
  virtual PixelSize size_px() const = 0;
};

// What the window is given by the platform for its whole run.
struct Platform {
  Clock* clock = nullptr;
  MediaPlayer* player = nullptr;
  PictureLoader* pictures = nullptr;
  Files* files = nullptr;
  Screen* screen = nullptr;
  // Folder prefixes that may hold the data tree, probed in this order.
  std::vector<std::string> data_root_candidates;
  // The first this-many candidates are system-wide copies shared by every
  // player of the machine: a tree found there gets the player's own copy
  // (through `player_data`, when there is one), and that copy is used.
  size_t shared_candidates = 0;
  // A tree that the player cannot write into (an unpacked copy in a
  // protected folder) gets the player's own copy too.
  PlayerDataFolder* player_data = nullptr;
  // Where to look when no candidate and not the working folder holds the
  // tree: the folder of the program itself (an unpacked copy started from
  // elsewhere); empty for none.
  std::string fallback_root = {};
  // Where the game speaks; none: it stays silent.
  Speech* speech = nullptr;
  // Whether to speak, as the command line asked; none: as the player left
  // it last time.
  std::optional<bool> speech_wanted = {};
};

}  // namespace tramberla
