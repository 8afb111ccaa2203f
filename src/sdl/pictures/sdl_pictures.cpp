#include "sdl/pictures/sdl_pictures.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

#include "base/fatal_error.h"
#include "platform/native.h"
#include "sdl/pictures/builtin_images.h"
#include "sdl/pictures/picture_decoder.h"
#include "sdl/pictures/shapes.h"
#include "sdl/system/game_file.h"

namespace tramberla::sdl {
namespace {

constexpr const char* kNoPicture = "il file non contiene un'immagine leggibile";

// No picture of the game comes near this; a file that does is not read
// into memory.
constexpr Sint64 kMaxPictureBytes = Sint64{64} << 20;

struct RwCloser {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

// The file's bytes, read through SDL as SDL_image would read it (UTF-8
// paths on every system). check_picture_readable() has given the system's
// reason for a file that cannot be opened.
std::string read_picture_file(const std::string& path) {
  const std::unique_ptr<SDL_RWops, RwCloser> rw(open_game_file(path));
  if (!rw) fail_picture(path, "il file non si può leggere");
  if (SDL_RWsize(rw.get()) > kMaxPictureBytes) fail_picture(path, "il file è troppo grande (oltre 64 MB)");
  std::string bytes;
  char chunk[64 * 1024];
  for (;;) {
    const std::size_t n = SDL_RWread(rw.get(), chunk, 1, sizeof chunk);
    if (n == 0) break;
    bytes.append(chunk, n);
    if (static_cast<Sint64>(bytes.size()) > kMaxPictureBytes)
      fail_picture(path, "il file è troppo grande (oltre 64 MB)");
  }
  return bytes;
}

// The whole picture made into the one wanted; the whole one goes.
SurfacePtr fit(SurfacePtr s, const PictureWanted& wanted) {
  if (!s) return s;
  if (wanted.exact) {
    if (s->w == wanted.width && s->h == wanted.height) return s;
    return stretch(s.get(), wanted.width, wanted.height);
  }
  // Larger than its place, it is made to fit once; smaller, it keeps its
  // own size and is stretched as it is drawn.
  if (s->w >= wanted.width && s->h >= wanted.height && (s->w > wanted.width || s->h > wanted.height)) {
    s = stretch(s.get(), wanted.width, wanted.height);
  }
  if (!s || s->format->format == wanted.format) return s;
  return SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), wanted.format, 0));
}

}  // namespace

SdlPictures::~SdlPictures() {
  {
    const std::lock_guard lock(queue_mutex_);
    stopping_ = true;
  }
  queue_changed_.notify_all();
  if (worker_.valid()) worker_.wait();
}

void SdlPictures::load(const std::string& path) {
  if (files_.count(path)) return;
  check_picture_readable(path);
  File file;
  file.bytes = std::make_shared<const std::string>(read_picture_file(path));
  if (const std::string why = refusal(*file.bytes); !why.empty()) fail_picture(path, why);
  count_decode({BuiltinImage::None, path, 0, 0});
  file.whole = decode_whole(*file.bytes);
  if (!file.whole) fail_picture(path, kNoPicture);
  files_.emplace(path, std::move(file));
}

SdlPictures::File& SdlPictures::loaded(const std::string& path) {
  load(path);
  return files_.at(path);
}

void SdlPictures::count_decode(const PictureWanted& picture) {
  const std::lock_guard lock(decodes_mutex_);
  ++decodes_[{picture.builtin, picture.builtin == BuiltinImage::None ? picture.path : std::string()}];
}

std::size_t SdlPictures::decodes(const PictureWanted& picture) const {
  const std::lock_guard lock(decodes_mutex_);
  const auto it =
      decodes_.find({picture.builtin, picture.builtin == BuiltinImage::None ? picture.path : std::string()});
  return it == decodes_.end() ? 0 : it->second;
}

// Runs on the worker too: it touches nothing of this object but the count.
SurfacePtr SdlPictures::decode(const PictureWanted& wanted, const std::shared_ptr<const std::string>& file_bytes) {
  count_decode(wanted);
  const PictureBytes bytes = wanted.builtin != BuiltinImage::None ? builtin_bytes(wanted.builtin) : *file_bytes;
  return fit(decode_whole(bytes), wanted);
}

SurfacePtr SdlPictures::make(Job& job) {
  return job.whole ? fit(std::move(job.whole), job.wanted) : decode(job.wanted, job.file_bytes);
}

SurfacePtr SdlPictures::picture(const PictureWanted& wanted) {
  if (auto it = prepared_.find(wanted); it != prepared_.end()) {
    std::future<SurfacePtr> result = std::move(it->second);
    prepared_.erase(it);
    // Not started yet: made here rather than waited for behind a worker
    // that has only the time left over.
    std::unique_ptr<Job> job;
    {
      const std::lock_guard lock(queue_mutex_);
      const auto queued =
          std::find_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j->wanted == wanted; });
      if (queued != queue_.end()) {
        job = std::move(*queued);
        queue_.erase(queued);
      }
    }
    if (SurfacePtr s = job ? make(*job) : result.get()) return s;
    // Not made (the worker was stopping, or short of memory): made here.
  }
  if (wanted.builtin != BuiltinImage::None) return decode(wanted, nullptr);
  File& file = loaded(wanted.path);
  SurfacePtr s = file.whole ? fit(std::move(file.whole), wanted) : decode(wanted, file.bytes);
  // These bytes have decoded once already.
  if (!s) fail_picture(wanted.path, "non c'è memoria sufficiente per mostrarla");
  return s;
}

void SdlPictures::prepare(const std::vector<PictureWanted>& wanted, std::size_t urgent) {
#if TRAMBERLA_NO_THREADS
  // No worker to be had (a page without threads): picture() makes each one
  // when it is first drawn.
  (void)wanted;
  (void)urgent;
  return;
#endif
  {
    const std::lock_guard lock(queue_mutex_);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      const PictureWanted& w = wanted[i];
      if (prepared_.count(w)) continue;
      auto job = std::make_unique<Job>();
      job->wanted = w;
      job->urgent = i < urgent;
      if (w.builtin == BuiltinImage::None) {
        const auto file = files_.find(w.path);
        if (file == files_.end()) continue;
        job->file_bytes = file->second.bytes;
        job->whole = std::move(file->second.whole);
      }
      prepared_.emplace(w, job->result.get_future());
      // The urgent ones go before whatever waits in the background.
      const auto place = job->urgent
                             ? std::find_if(queue_.begin(), queue_.end(), [](const auto& j) { return !j->urgent; })
                             : queue_.end();
      queue_.insert(place, std::move(job));
    }
  }
  queue_changed_.notify_all();
  if (worker_.valid()) return;
  try {
    worker_ = std::async(std::launch::async, [this] { work(); });
  } catch (const std::system_error&) {
    // No thread to be had: picture() makes each one when it is drawn.
  }
}

void SdlPictures::background_may_start() {
  {
    const std::lock_guard lock(queue_mutex_);
    background_ = true;
  }
  queue_changed_.notify_all();
}

void SdlPictures::work() {
  bool lowered = false;
  for (;;) {
    std::unique_ptr<Job> job;
    {
      std::unique_lock lock(queue_mutex_);
      queue_changed_.wait(lock,
                          [this] { return stopping_ || (!queue_.empty() && (queue_.front()->urgent || background_)); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // What is not urgent is wanted seconds later: it must not slow down the
    // game, the sound or the display server.
    if (!job->urgent && !lowered) {
      SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
      lowered = true;
    }
    try {
      job->result.set_value(make(*job));
    } catch (...) {
      job->result.set_exception(std::current_exception());
    }
  }
}

SDL_Surface* SdlPictures::surface(const std::string& path) {
  File& file = loaded(path);
  if (!file.whole) {
    count_decode({BuiltinImage::None, path, 0, 0});
    file.whole = decode_whole(*file.bytes);
  }
  return file.whole.get();
}

}  // namespace tramberla::sdl
