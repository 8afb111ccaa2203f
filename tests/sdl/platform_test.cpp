// The SDL platform pieces: picture loading and its failures, the built-in
// pictures, fonts, and input turned into the handlers' events.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../long_folder.h"
#include "base/fatal_error.h"
#include "game/game.h"
#include "sdl/input.h"
#include "sdl/pictures/builtin_images.h"
#include "sdl/pictures/picture_decoder.h"
#include "sdl/text/fonts.h"
#include "sdl_scene.h"

namespace tramberla::sdl::test {
namespace {

// Each case must end in a FatalError whose text names the file as shown_path gives it, plus the
// reason. The three cases are a file never created, a file of zero bytes, and a file holding plain
// text.
TEST(Pictures, UnreadablePicturesStopTheGameNamingFileAndReason) {
  DataTree tree;
  const std::string dir = tree.root() + "Tramberla/Carte/";
  // The unnamed stream is destroyed at the end of the statement, so the empty file exists and is
  // closed before any load.
  std::ofstream(path_of(dir + "vuoto.jpg"));
  std::ofstream(path_of(dir + "testo.jpg")) << "non sono un'immagine";
  struct Case {
    std::string file, reason;
  };
  const Case cases[] = {
      {"manca.jpg", "file non trovato"},
      {"vuoto.jpg", "il file è vuoto"},
      {"testo.jpg", "il file non contiene un'immagine leggibile"},
  };
  for (const Case& c : cases) {
    // A fresh SdlPictures for each case, so no earlier load can answer from what it kept.
    SdlPictures pictures;
    try {
      pictures.load(dir + c.file);
      // Reached only if load returned without throwing, which is a failure for this case.
      ADD_FAILURE() << c.file << " loaded";
    } catch (const FatalError& e) {
      const std::string report = e.what();
      // The whole message is compared, punctuation included: the path between « and », then the
      // colon, the reason and a full stop.
      EXPECT_EQ(report, "Impossibile caricare l'immagine «" + shown_path(dir + c.file) + "»: " + c.reason + ".");
    }
  }
}

// A PNG's signature and header, without a pixel: all the size check reads.
std::string png_header(uint32_t width, uint32_t height) {
  // Starts with the eight-byte PNG signature; next come the IHDR chunk's length (13) and its type.
  std::string b = "\x89PNG\r\n\x1a\n";
  b += std::string("\0\0\0\x0dIHDR", 8);
  // Width, then height, each as four bytes with the most significant first; 20000 becomes 00 00 4E
  // 20.
  for (uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
  }
  // Bit depth 8 and colour type 6, then compression, filter and interlace at 0, which completes
  // the 13 data bytes; four more bytes close the chunk.
  return b + std::string("\x08\x06\0\0\0", 5) + "CRC!";
}

// A picture's size is read from its header before anything is decoded: one
// far larger than any screen is refused at once, as is a JPEG cut short
// (which libjpeg would fill in grey).
TEST(Pictures, AHugeOrCutPictureIsRefusedBeforeItIsDecoded) {
  DataTree tree;
  const std::string dir = tree.root() + "Tramberla/Carte/";
  // The built-in red back is a whole, readable JPEG and the source of every JPEG case below.
  const std::string jpeg(builtin_bytes(BuiltinImage::RedBack));
  // The same JPEG with another size in its frame header.
  auto sized = [&jpeg](int width, int height) {
    std::string b = jpeg;
    // The baseline frame marker is followed by a two-byte length and a precision byte. So the
    // height sits at offsets 5-6 and the width at 7-8, each with the most significant byte first.
    const size_t frame = b.find("\xFF\xC0");
    b[frame + 5] = static_cast<char>(height >> 8);
    b[frame + 6] = static_cast<char>(height & 0xFF);
    b[frame + 7] = static_cast<char>(width >> 8);
    b[frame + 8] = static_cast<char>(width & 0xFF);
    return b;
  };
  const std::string big = "l'immagine è troppo grande: ";
  // The limits at work are 16384 on either side and 16384 x 4096 = 67,108,864 points in all. The
  // last checks show that total is still allowed, while 8193 x 8193 = 67,125,249 is refused.
  const std::string most = " punti (al massimo 16384 per lato e 64 milioni in tutto)";
  const std::string cut = "l'immagine è danneggiata: il file finisce prima della fine dell'immagine";
  struct Case {
    std::string file, bytes, reason;
  };
  // The PNG headers go under a .jpg name and their sizes are still reported. The three cut JPEGs
  // keep two thirds of the bytes, all but the last two, or only what precedes the start-of-scan
  // marker.
  const Case cases[] = {
      {"enorme.jpg", png_header(20000, 20000), big + "20000 x 20000" + most},
      {"alta.jpg", sized(75, 16385), big + "75 x 16385" + most},
      {"vasta.jpg", png_header(8193, 8193), big + "8193 x 8193" + most},
      {"tagliata.jpg", jpeg.substr(0, jpeg.size() * 2 / 3), cut},
      {"senza fine.jpg", jpeg.substr(0, jpeg.size() - 2), cut},
      {"solo intestazione.jpg", jpeg.substr(0, jpeg.find("\xFF\xDA")), cut},
  };
  for (const Case& c : cases) {
    // Written in binary so the bytes reach the file unchanged on every platform.
    std::ofstream(path_of(dir + c.file), std::ios::binary) << c.bytes;
    SdlPictures pictures;
    try {
      pictures.load(dir + c.file);
      ADD_FAILURE() << c.file << " loaded";
    } catch (const FatalError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Impossibile caricare l'immagine «" + shown_path(dir + c.file) + "»: " + c.reason + ".");
    }
  }
  // Bytes after the end marker (some cameras add them) are no damage, and
  // the largest picture allowed passes the check.
  EXPECT_EQ(refusal(jpeg + "coda"), "");
  // Beyond not being refused, the trailing bytes must not stop a full decode either.
  EXPECT_TRUE(decode_whole(jpeg + "coda"));
  // Exactly at both limits: 16384 on one side and 67,108,864 points in all, once from a PNG header
  // and once from the JPEG frame.
  EXPECT_EQ(refusal(png_header(16384, 4096)), "");
  EXPECT_EQ(refusal(sized(4096, 16384)), "");
}

// The data tree's red back is 75 x 118. Asking for its surface twice must give the same pointer,
// so it is kept after load rather than made again on each request.
TEST(Pictures, ALoadedPictureIsKeptDecoded) {
  DataTree tree;
  const std::string path = tree.root() + "Tramberla/Carte/Dorso Rosso.jpg";
  SdlPictures pictures;
  pictures.load(path);
  SDL_Surface* s = pictures.surface(path);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 75);
  EXPECT_EQ(s->h, 118);
  EXPECT_EQ(pictures.surface(path), s);
}

// The whole file as bytes, read in binary.
std::string bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Under a folder that a path without the long form cannot reach on Windows:
// a picture and a font are found and read there, each through the calls
// the game makes.
TEST(LongPaths, APictureAndAFontDeeperThan260CharactersLoad) {
  DataTree tree;  // brings SDL up
  const tramberla::test::LongFolder deep;
  // A copy of the data tree's red back, so this load differs from the usual one only in its
  // folder.
  deep.write("Dorso Rosso.jpg", bytes_of(tree.path("Tramberla/Carte/Dorso Rosso.jpg")));
  SdlPictures pictures;
  pictures.load(deep.root() + "Dorso Rosso.jpg");
  ASSERT_NE(pictures.surface(deep.root() + "Dorso Rosso.jpg"), nullptr);
  EXPECT_EQ(pictures.surface(deep.root() + "Dorso Rosso.jpg")->w, 75);

  // The machine's own Arial file or its twin, copied into the deep folder so the search has to
  // look there.
  const std::string font = font_file(FontFace::Arial, false, false);
  ASSERT_FALSE(font.empty());
  deep.write("arial.ttf", bytes_of(path_of(font)));
  // font_file_in must find the copy under its Windows file name inside the deep folder.
  EXPECT_EQ(font_file_in({deep.root()}, FontFace::Arial, false, false), deep.root() + "arial.ttf");
  // first_font_with must also open the deep file and find è in it.
  EXPECT_EQ(first_font_with({deep.root() + "arial.ttf"}, U'è'), deep.root() + "arial.ttf");
}

TEST(Pictures, EveryBuiltInPictureAndTheIconDecode) {
  DataTree tree;  // brings SDL up
  // Each listed picture, and then the window icon, must decode from the bytes built into the
  // program.
  for (BuiltinImage image : {BuiltinImage::Splash, BuiltinImage::CornerLeft, BuiltinImage::CornerRight,
                             BuiltinImage::RedBack, BuiltinImage::Portrait}) {
    SurfacePtr s = decode_builtin(image);
    ASSERT_TRUE(s) << static_cast<int>(image);
    // A width above 16 rules out an empty or near-empty result.
    EXPECT_GT(s->w, 16);
  }
  EXPECT_TRUE(decode_icon());
}

// At 96 dots per inch a point is 96 / 72 = 4/3 pixel: 14.25 points give 19 pixels and 21.75 give
// 29.
TEST(Fonts, PointsAt96DpiRoundToWholePixels) {
  const std::pair<float, int> cases[] = {{12.0f, 16}, {14.25f, 19}, {15.75f, 21}, {20.25f, 27}, {21.75f, 29}};
  for (auto [points, pixels] : cases) EXPECT_EQ(font_pixel_size(points), pixels) << points;
}

// Gives the text after the last slash or backslash. With neither, find_last_of gives npos, and
// npos plus one wraps to 0, so the whole string comes back.
std::string file_name(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

TEST(Fonts, DesignFacesMapToTheirOwnFilesOrTheirLiberationTwins) {
  struct Case {
    FontFace face;
    bool bold, italic;
    std::string twin, windows;
  };
  const Case cases[] = {
      {FontFace::TimesNewRoman, false, false, "LiberationSerif-Regular.ttf", "times.ttf"},
      {FontFace::TimesNewRoman, true, false, "LiberationSerif-Bold.ttf", "timesbd.ttf"},
      {FontFace::TimesNewRoman, false, true, "LiberationSerif-Italic.ttf", "timesi.ttf"},
      {FontFace::TimesNewRoman, true, true, "LiberationSerif-BoldItalic.ttf", "timesbi.ttf"},
      {FontFace::Arial, false, false, "LiberationSans-Regular.ttf", "arial.ttf"},
      {FontFace::Arial, true, false, "LiberationSans-Bold.ttf", "arialbd.ttf"},
      {FontFace::Arial, false, true, "LiberationSans-Italic.ttf", "ariali.ttf"},
      {FontFace::Arial, true, true, "LiberationSans-BoldItalic.ttf", "arialbi.ttf"},
  };
  for (const Case& c : cases) {
    // fontconfig finds the twins; Windows has its own files, or the twins
    // in the folder beside the program (staged beside the tests too).
    const std::string name = file_name(font_file(c.face, c.bold, c.italic));
    // Either name passes, since the file found depends on the machine's fonts. Only the base name
    // is compared, as the folder varies too.
    EXPECT_TRUE(name == c.twin || name == c.windows) << c.twin << ": " << name;
  }
}

TEST(Fonts, TheFirstFolderWithTheFaceWinsAndWindowsOwnFileBeforeItsTwin) {
  // Folder a holds only the serif bold twin. Folder b holds that twin, the Windows serif bold and
  // the Windows regular sans. Every file is empty, and empty files are enough here.
  const std::filesystem::path a = make_test_folder("tramberla-fonts-"), b = make_test_folder("tramberla-fonts-");
  std::ofstream(a / "LiberationSerif-Bold.ttf");
  std::ofstream(b / "LiberationSerif-Bold.ttf");
  std::ofstream(b / "timesbd.ttf");
  std::ofstream(b / "arial.ttf");
  const std::string first = utf8(a) + "/", second = utf8(b) + "/";
  // With a first, its twin wins even though b has the Windows file: folder order comes before file
  // kind.
  EXPECT_EQ(font_file_in({first, second}, FontFace::TimesNewRoman, true, false), first + "LiberationSerif-Bold.ttf");
  // With b first, both files are there, and the Windows one is taken before its twin.
  EXPECT_EQ(font_file_in({second, first}, FontFace::TimesNewRoman, true, false), second + "timesbd.ttf");
  // Folder a has no sans file at all, so the search goes on to b.
  EXPECT_EQ(font_file_in({first, second}, FontFace::Arial, false, false), second + "arial.ttf");
  // No folder holds a bold sans under either name, and the answer is empty.
  EXPECT_EQ(font_file_in({first, second}, FontFace::Arial, true, false), "");
  std::filesystem::remove_all(a);
  std::filesystem::remove_all(b);
}

TEST(Fonts, TheFallbackIsTheFirstFontThatHasTheCharacter) {
  DataTree tree;  // brings SDL_ttf up
  const std::string font = font_file(FontFace::TimesNewRoman, false, false);
  ASSERT_FALSE(font.empty());
  const std::string not_a_font = tree.root() + "Tramberla/Dati/Classifica.txt";
  // A missing file and a text file come before the real font; both must be passed over without
  // stopping the search.
  const std::vector<std::string> files = {tree.root() + "manca.ttf", not_a_font, font};
  EXPECT_EQ(first_font_with(files, U'è'), font);
  // No file in the list has this character, so the result is empty.
  EXPECT_EQ(first_font_with(files, U'\u540D'), "") << "名 in " << font;
}

TEST(Fonts, AnotherAlphabetIsDrawnWithAFallbackFont) {
  DataTree tree;                      // brings SDL_ttf up
  const char32_t letter = U'\u0531';  // Ա, Armenian: neither Times New Roman nor its twin has it
  FontPtr own(TTF_OpenFont(font_file(FontFace::TimesNewRoman, true, false).c_str(), 12));
  ASSERT_TRUE(own);
  // The bold face's own file must lack the letter, or no fallback would be needed.
  ASSERT_FALSE(TTF_GlyphIsProvided32(own.get(), letter));
  // The fallback search for this face, style and letter.
  const std::string fallback = fallback_font_file(FontFace::TimesNewRoman, true, false, letter);
#ifndef _WIN32
  // On Windows the program brings DejaVu Sans for this; elsewhere it is the
  // machine's business.
  if (fallback.empty()) GTEST_SKIP() << "no font of this machine has Ա";
#endif
  // The file is opened and asked for the letter itself, not judged by its name.
  FontPtr other(TTF_OpenFont(fallback.c_str(), 12));
  ASSERT_TRUE(other) << fallback;
  EXPECT_TRUE(TTF_GlyphIsProvided32(other.get(), letter)) << fallback;
}

TEST(Keys, MapToWindowsVirtualKeyCodes) {
  const std::pair<SDL_Keycode, int> cases[] = {
      {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_BACKSPACE, 8}, {SDLK_DELETE, 46},
      {SDLK_LEFT, 37},   {SDLK_RIGHT, 39},    {SDLK_HOME, 36},   {SDLK_END, 35},
  };
  // Each SDL key must give the Windows virtual-key code the handlers take: Enter on either
  // keyboard 13, Backspace 8, Delete 46, Home 36 and End 35.
  for (auto [key, code] : cases) EXPECT_EQ(virtual_key(key), code) << SDL_GetKeyName(key);
  // Shift, Ctrl and Alt are bits 1, 2 and 4 whichever side the key is on, so left Alt with right
  // Shift gives 4 + 1 = 5.
  EXPECT_EQ(shift_bits(KMOD_LSHIFT), 1);
  EXPECT_EQ(shift_bits(KMOD_RCTRL), 2);
  EXPECT_EQ(shift_bits(KMOD_LALT | KMOD_RSHIFT), 5);
}

SDL_Event key_down(SDL_Keycode key, Uint16 mod = 0) {
  // Zeroed first, so every field but the key and its modifiers is 0.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

TEST(Input, ClicksKeysAndTextReachTheNameBox) {
  Scene s({1366, 768});
  // Moved past the splash, as the render tests also do at 3000 ms.
  s.advance_to(3000);
  Window& w = s.window();
  // Released over the name box: (2565 + 2730 + 3150 + 100) / 15, (9135 + 1050 + 255) / 15.
  SDL_Event up{};
  up.type = SDL_MOUSEBUTTONUP;
  up.button.button = SDL_BUTTON_LEFT;
  up.button.x = 570;
  up.button.y = 696;
  // A release over the box is no request to end, so handle_input returns false; the box takes the
  // focus.
  EXPECT_FALSE(handle_input(w, up));
  ASSERT_TRUE(w.box_has_focus);
  // Backspace removes the caption's last letter.
  handle_input(w, key_down(SDLK_BACKSPACE));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // è is two bytes in UTF-8 and fits the event's fixed text buffer with its terminator.
  std::strcpy(text.text.text, "è");
  handle_input(w, text);
  // One letter was taken off the default name and è added as a single letter, giving Giocatorè.
  EXPECT_EQ(w.elements.at(w.ids.TxtGiocatore).caption, "Giocatorè");
}

TEST(Input, EscOpensTheExitPanelAndClosingRequestsEndTheGame) {
  Scene s({1024, 768});
  s.advance_to(3000);
  Window& w = s.window();
  // Esc does not end the game; it shows the exit panel.
  EXPECT_FALSE(handle_input(w, key_down(SDLK_ESCAPE)));
  EXPECT_TRUE(w.elements.at(w.ids.FraEsci).visible);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The quit event and Alt+F4 both make handle_input return true, the signal to end.
  EXPECT_TRUE(handle_input(w, quit));
  EXPECT_TRUE(handle_input(w, key_down(SDLK_F4, KMOD_LALT)));
}

}  // namespace
}  // namespace tramberla::sdl::test
