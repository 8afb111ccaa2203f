#include "platform/player_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "base/fatal_error.h"
#include "platform/native.h"
#include "platform/player_tree.h"

namespace tramberla {
namespace {

[[noreturn]] void fail_at(const std::string& what, const std::string& path, int err) {
  fail_to_create(what, path, reason_for_errno(err));
}

// mkdir -p: the player's data home itself may not exist yet. What is made
// here is private, as the XDG base directory rules ask.
void make_folders(const std::string& folder) {
  struct stat st;
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::stat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) fail_at("la cartella", part, errno);
    if (::stat(part.c_str(), &st) != 0) fail_at("la cartella", part, errno);
    if (!S_ISDIR(st.st_mode)) fail_to_create("la cartella", part, "c'è già un file con questo nome");
  }
}

void link_shared(const std::string& link, const std::string& target) {
  struct stat st;
  if (::lstat(link.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) return;            // the player's own folder
    if (::stat(link.c_str(), &st) == 0) return;  // a link that leads somewhere
  } else if (errno != ENOENT) {
    fail_at("il collegamento", link, errno);
  }
  // Made aside and renamed over, so that a link is never missing for a
  // moment while another copy of the game starts.
  const std::string temp = link + ".tmp-" + std::to_string(::getpid());
  ::unlink(temp.c_str());
  if (::symlink(target.c_str(), temp.c_str()) != 0) fail_at("il collegamento", link, errno);
  if (::rename(temp.c_str(), link.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    fail_at("il collegamento", link, err);
  }
}

void copy_once(const std::string& from, const std::string& to) {
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return;
  NativeFiles files;
  files.write_atomically(to, files.read_whole(from));
}

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return names;
  while (const dirent* entry = ::readdir(d)) names.emplace_back(entry->d_name);
  ::closedir(d);
  return names;
}

// Only links are made here: a real folder of that name is the player's.
void remove_link(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(path.c_str());
}

const PlayerTreeSteps kSteps{
    .make_folders = make_folders,
    .share_folder = [](const std::string& shared, const std::string& own) { link_shared(own, shared); },
    .copy_once = copy_once,
    .names_in = names_in,
    .remove_share = remove_link,
};

// A link made from another folder must not lead back to the working one.
std::string absolute(const std::string& folder) {
  if (folder.starts_with('/')) return folder;
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) return folder;
  return std::string(cwd) + "/" + folder;
}

}  // namespace

std::string LinkedPlayerFolder::prepare(const std::string& shared_root) {
  return prepare_player_tree(root_, absolute(shared_root), kSteps);
}

void LinkedPlayerFolder::remove_leftovers() { remove_unfinished_shares(root_, kSteps); }

std::unique_ptr<PlayerDataFolder> native_player_folder(std::string player_root) {
  return std::make_unique<LinkedPlayerFolder>(std::move(player_root));
}

}  // namespace tramberla
