// The pictures the game shows, the data tree's files and the program's own,
// each decoded once and made into the size an element shows it at
// (picture_decoder.h), then handed to the renderer, whose textures keep it.
// Of a file only its bytes stay here (a card is about 40 KB as a JPEG,
// 900 KB decoded): a texture the renderer let go is made again without the
// file, which may be gone by then. The pictures that the window opens with
// are made on a worker thread while the window comes up.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "base/elements.h"
#include "base/platform.h"
#include "sdl/system/sdl_handles.h"

namespace tramberla::sdl {

// A picture at a size: a built-in one, or else the file at `path`. Exactly
// width x height in ARGB8888; or else (not `exact`, for a picture stretched
// as it is drawn) no larger than that, in `format`, the screen's own.
struct PictureWanted {
  BuiltinImage builtin = BuiltinImage::None;
  std::string path;
  int width = 0, height = 0;
  bool exact = true;
  Uint32 format = kPixelFormat;
  bool operator==(const PictureWanted&) const = default;
  // Spelt out: the libc++ of the browser's build has no <=> for strings.
  bool operator<(const PictureWanted& o) const {
    return std::tie(builtin, path, width, height, exact, format) <
           std::tie(o.builtin, o.path, o.width, o.height, o.exact, o.format);
  }
};

class SdlPictures : public PictureLoader {
 public:
  SdlPictures() = default;
  SdlPictures(const SdlPictures&) = delete;
  SdlPictures& operator=(const SdlPictures&) = delete;
  // Waits for the worker, which stops after the picture it is decoding.
  ~SdlPictures() override;

  // Reads the file and decodes it, which is how it is known to hold a
  // picture; the decoded picture waits for the first drawing of it. Throws
  // FatalError naming the file when it cannot be read or holds no picture.
  void load(const std::string& path) override;

  // The picture as wanted: the one prepare() made, waiting for it if need
  // be, or else made now (a file is loaded first if need be). Throws
  // FatalError naming the file when there is no memory to make it.
  SurfacePtr picture(const PictureWanted& wanted);

  // Starts making the pictures on a worker thread, in this order, for
  // picture() to take: the first `urgent` ones at once, the rest once
  // background_may_start() is called, and then only with the time the rest
  // of the program leaves over. Files must have been loaded; a picture
  // already on its way is not asked for twice.
  void prepare(const std::vector<PictureWanted>& wanted, std::size_t urgent);
  // The pictures that are not urgent may be made from now on.
  void background_may_start();

  // How many times the picture (its built-in or its path; the size does not
  // count) was decoded so far.
  std::size_t decodes(const PictureWanted& picture) const;

  // A loaded file's picture at its own size, kept here until it is drawn
  // (the game itself never asks for it).
  SDL_Surface* surface(const std::string& path);

 private:
  struct File {
    std::shared_ptr<const std::string> bytes;
    SurfacePtr whole;  // decoded by load(), until it is first drawn
  };
  struct Job {
    PictureWanted wanted;
    bool urgent = false;
    std::shared_ptr<const std::string> file_bytes;
    SurfacePtr whole;
    std::promise<SurfacePtr> result;
  };

  File& loaded(const std::string& path);
  SurfacePtr decode(const PictureWanted& wanted, const std::shared_ptr<const std::string>& file_bytes);
  SurfacePtr make(Job& job);
  void work();
  void count_decode(const PictureWanted& picture);

  std::map<std::string, File> files_;
  // What the worker has still to start (it and picture() take jobs from
  // here), and the results as they come.
  std::mutex queue_mutex_;
  std::condition_variable queue_changed_;
  std::deque<std::unique_ptr<Job>> queue_;
  bool background_ = false;
  bool stopping_ = false;
  std::map<PictureWanted, std::future<SurfacePtr>> prepared_;
  std::future<void> worker_;
  mutable std::mutex decodes_mutex_;
  std::map<std::pair<BuiltinImage, std::string>, std::size_t> decodes_;
};

}  // namespace tramberla::sdl
