// The machine's clipboard, as the name box's copy, cut and paste use it.
#pragma once

#include <string>
#include <string_view>

namespace tramberla {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // UTF-8; empty when the clipboard holds no text.
  virtual std::string text() const = 0;
  virtual void set_text(std::string_view utf8) = 0;
};

// A clipboard of the process's own, for the headless driver and tests.
class MemoryClipboard : public Clipboard {
 public:
  std::string text() const override { return text_; }
  void set_text(std::string_view utf8) override { text_ = utf8; }

 private:
  std::string text_;
};

}  // namespace tramberla
