// What the program needs from the system it was built for. Every system has
// its own definitions of these same declarations (posix_*.cpp or
// windows_*.cpp) and CMake compiles only that system's, so that no other
// code names the system.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"

namespace tramberla {

// Why a file is refused before a byte of it is read or written, in the same
// words on every system.
inline constexpr const char* kNotARegularFile = "non è un file normale";
inline constexpr const char* kTooBigToRead = "il file è troppo grande (oltre 64 MB)";
inline constexpr const char* kTooBigToWrite = "il file sarebbe troppo grande (oltre 64 MB)";
inline constexpr const char* kReadOnlyFile = "il file è di sola lettura";
static_assert(kMaxFileBytes == size_t{64} << 20, "the reasons above name the limit");

// The data tree's files. Paths are UTF-8 on every system, and may be joined
// with '/' on every system.
class NativeFiles : public Files {
 public:
  NativeFiles();
  // Lets go of the folders this object claimed.
  ~NativeFiles() override;
  NativeFiles(const NativeFiles&) = delete;
  NativeFiles& operator=(const NativeFiles&) = delete;

  // Looks the name up in its folder, so that the stored letter case is
  // reported even on a file system that ignores case.
  std::optional<std::string> stored_name(const std::string& path) const override;
  // The bytes as they are: no line ends translated, no end at byte 0x1A.
  std::string read_whole(const std::string& path) const override;
  void write_atomically(const std::string& path, std::string_view bytes) override;
  bool folder_writable(const std::string& folder) const override;
  std::string save_obstacle(const std::string& path) const override;
  std::string final_path(const std::string& path) const override;
  // POSIX: an exclusive flock on the folder itself. Windows: a named mutex
  // of the session, named after the folder's full path.
  FolderClaim claim_folder(const std::string& folder) override;
  void remove_stale_temporaries(const std::string& path) override;
  // Lets go of every folder claimed, as the end of the program would.
  void release_folders();

 protected:
  // The errno value that a step of the atomic write fails with before it is
  // tried (the making of folder_writable's trial file is a Create step); 0
  // lets it run. Where a test platform breaks the disk, naming the failure
  // the same way on every system.
  virtual int failure_at(WriteStep) const { return 0; }
  // What a claim finds before it is tried, for a test platform: nullopt
  // lets it run.
  virtual std::optional<FolderClaim> claim_failure() const { return std::nullopt; }

 private:
  // The folders held, in the system's own terms.
  struct Claims;
  std::unique_ptr<Claims> claims_;
};

// FatalError naming the picture unless its file can be opened and read and
// is not empty: the file system's own reason comes before any decoding.
void check_picture_readable(const std::string& path);

// The player's own tree under `player_root` (see PlayerDataFolder): linked
// to the shared pictures, sounds and tunes where the system lets every
// player make links, copied from them where it does not.
std::unique_ptr<PlayerDataFolder> native_player_folder(std::string player_root);

// The name under which the system's own file calls, and the libraries that
// open files themselves (SDL's), reach `path`: on Windows its "\\?\" form
// (long_path), which reaches past 260 characters; elsewhere the path itself.
std::string system_file_name(const std::string& path);

// The program's arguments, without its own name, in UTF-8 whatever the
// system's code page.
std::vector<std::string> program_arguments(int argc, char** argv);

// Standard input and output carry bytes as they are, for programs that talk
// through them: no CR put before LF, no end of input at byte 0x1A.
void use_binary_standard_streams();

}  // namespace tramberla
