/*
 * Tests the text-file layer: CP1252 conversion both ways, the reader of quoted values split by
 * commas or line ends, and the writer of one quoted line. They also cover atomic writes through a
 * FaultyFiles whose steps can be made to fail with a chosen errno, the Italian wording of system
 * errors, and whole-file reads through NativeFiles. File-system tests work in a test::DataTree,
 * whose Dati folder starts with exactly two files. Counting that folder's entries therefore shows
 * whether a temporary file was left behind.
 */
#include "base/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/fatal_error.h"
#include "platform/headless.h"
#include "test_support.h"

namespace tramberla {
namespace {

// next() returns an empty optional after the last value, which ends the loop.
std::vector<std::string> read_all(std::string_view bytes) {
  QuotedValueReader reader(bytes);
  std::vector<std::string> values;
  while (auto v = reader.next()) values.push_back(*v);
  return values;
}

TEST(Cp1252, RoundTripsTheCodePageAndReplacesWhatItLacks) {
  EXPECT_EQ(utf8_to_cp1252("Sì"), "S\xEC");
  EXPECT_EQ(cp1252_to_utf8("S\xEC"), "Sì");
  EXPECT_EQ(utf8_to_cp1252("€ œ Ž"), "\x80 \x9C \x8E");
  EXPECT_EQ(cp1252_to_utf8("\x80\x9C"), "€œ");
  // Each character outside the code page becomes one '?', whatever its length: two for "日本", one
  // for the four-byte apple.
  EXPECT_EQ(utf8_to_cp1252("日本 ok 🍎"), "?? ok ?");
  EXPECT_EQ(utf8_to_cp1252("\xC3"), "?");  // a cut-off sequence
  // Every byte from 0x20 up has to come back unchanged after a trip through UTF-8.
  for (int b = 0x20; b <= 0xFF; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(byte)), byte) << b;
  }
}

TEST(QuotedValueReader, ReadsValuesTheWayTheFilesWriteThem) {
  struct Case {
    std::string bytes;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {"\"a\"\r\n\"b\"\r\n", {"a", "b"}},
      {"   \"lead\"\r\n", {"lead"}},
      {"\"a, b\"\r\n\"c\"\r\n", {"a, b", "c"}},            // comma inside quotes
      {"\"\"\r\n\"x\"\r\n", {"", "x"}},                    // empty value
      {"\"x\"junk\r\n\"y\"\r\n", {"x", "y"}},              // rest of line skipped
      {"\"x\"junk,\"y\"\r\n", {"x", "y"}},                 // ... or up to a comma
      {"\"Gio\"vanni\"\r\n\"57\"\r\n", {"Gio", "57"}},     // inner quote ends the value
      {"plain, next\r\nlast", {"plain", "next", "last"}},  // unquoted values
      {"\"a\"\n\"b\"\n", {"a", "b"}},                      // bare LF
      {"\"open\r\nvalue\"\r\n", {"open\r\nvalue"}},        // a quote runs to the next quote
      {"", {}},
  };
  // An inner quote ends a value and the rest of the line is skipped, while an unclosed quote runs
  // across line ends.
  for (const Case& c : cases) EXPECT_EQ(read_all(c.bytes), c.values) << c.bytes;
}

TEST(QuotedLine, WritesQuotedCp1252WithCrLfAndNoInnerQuote) {
  EXPECT_EQ(quoted_line("Audio: Sì"), "\"Audio: S\xEC\"\r\n");
  EXPECT_EQ(quoted_line(""), "\"\"\r\n");
  // Inner double quotes become single ones because the reader would end the value at the first
  // inner quote.
  EXPECT_EQ(quoted_line("Il \"Re\""), "\"Il 'Re'\"\r\n");
}

class AtomicWrite : public ::testing::Test {
 protected:
  test::DataTree tree;
  std::string path() const { return tree.path("Tramberla/Dati/Classifica.txt").string(); }
  size_t files_in_folder() const {
    size_t n = 0;
    // Every entry counts, temporary files included.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tree.path("Tramberla/Dati"))) ++n;
    return n;
  }
  FaultyFiles files;
};

TEST_F(AtomicWrite, ReplacesTheFileWhole) {
  files.write_atomically(path(), "new contents");
  EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), "new contents");
  EXPECT_EQ(files_in_folder(), 2u);
}

// Text mode would add a CR before every LF, drop the CR of CR LF, or end the
// file at byte 0x1A.
TEST_F(AtomicWrite, EveryByteGoesOutAndComesBackAsItIs) {
  // The length is given because the literal holds a zero byte, which would otherwise end the
  // string early.
  const std::string bytes("\"a\"\r\n\"b\"\n\r\x1A\"c\"\0\xFF\r\n", 16);
  files.write_atomically(path(), bytes);
  EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), bytes);
  // The second half goes the other way: the bytes are written plainly and read back through
  // read_whole.
  tree.write("Tramberla/Dati/Impostazioni.txt", bytes);
  EXPECT_EQ(files.read_whole(tree.path("Tramberla/Dati/Impostazioni.txt").string()), bytes);
}

TEST_F(AtomicWrite, AFailureAtAnyStepLeavesTheOldFileAndNoTemporary) {
  const std::string old = tree.read("Tramberla/Dati/Classifica.txt");
  const std::pair<WriteStep, int> failures[] = {{WriteStep::Create, EACCES},
                                                {WriteStep::Write, ENOSPC},
                                                {WriteStep::Sync, EIO},
                                                {WriteStep::Close, EIO},
                                                {WriteStep::Rename, EACCES}};
  for (const auto& [step, error] : failures) {
    // break_step replaces the step broken before it, as the last check below shows: once Write is
    // broken, Create works again.
    files.break_step(step, error);
    try {
      files.write_atomically(path(), "half a new file");
      ADD_FAILURE() << "no error at step " << static_cast<int>(step);
    } catch (const FatalError& e) {
      const std::string report = e.what();
      // The report has to name the shown path and the reason in words for the errno.
      EXPECT_NE(report.find(shown_path(path())), std::string::npos) << report;
      EXPECT_NE(report.find(reason_for_errno(error)), std::string::npos) << report;
    }
    EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), old);
    EXPECT_EQ(files_in_folder(), 2u) << "temporary file left behind at step " << static_cast<int>(step);
  }
}

// The reason is said in words, whatever the system answered.
TEST(Reasons, EveryErrorASaveOrAReadCanMeetIsSaidInWords) {
  // No reason may fall back to a number: each must lack both "codice" and any digit.
  for (int error : {EXDEV, EBUSY, EAGAIN, EINTR, EEXIST, ENXIO, EOVERFLOW, EINVAL, EBADF, ENOSYS, EIO, EACCES}) {
    const std::string reason = reason_for_errno(error);
    EXPECT_EQ(reason.find("codice"), std::string::npos) << error << ": " << reason;
    EXPECT_EQ(reason.find_first_of("0123456789"), std::string::npos) << error << ": " << reason;
  }
  // One nobody expects still says what it is.
  EXPECT_EQ(reason_for_errno(4242), "errore imprevisto del sistema (codice 4242)");
}

TEST_F(AtomicWrite, AMissingFolderIsReportedWithTheFileName) {
  // Neither "Nessuna" nor "Cartella" exists in the tree.
  const std::string missing = tree.path("Nessuna/Cartella/Classifica.txt").string();
  try {
    files.write_atomically(missing, "x");
    ADD_FAILURE();
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find(shown_path(missing)), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("file non trovato"), std::string::npos);
  }
}

TEST_F(AtomicWrite, AFolderIsWritableWhenAFileCanBeMadeThereAndTheTrialLeavesNothing) {
  const std::string dati = tree.root() + "Tramberla/Dati/";
  EXPECT_TRUE(files.folder_writable(dati));
  // The trial file is removed again, so the folder still holds two entries.
  EXPECT_EQ(files_in_folder(), 2u);
  EXPECT_FALSE(files.folder_writable(tree.root() + "Nessuna/Cartella/"));
  files.break_step(WriteStep::Create, EACCES);
  EXPECT_FALSE(files.folder_writable(dati));
  files.break_step(WriteStep::Write, ENOSPC);  // only the making of a file counts
  EXPECT_TRUE(files.folder_writable(dati));
}

TEST(ReadWholeFile, AMissingFileSaysNotFound) {
  const std::string missing = "/nonexistent/Tramberla/Dati/Classifica.txt";
  try {
    NativeFiles().read_whole(missing);
    ADD_FAILURE();
  } catch (const FatalError& e) {
    // The whole message is compared, quotation marks and final period included.
    EXPECT_EQ(e.what(), "Impossibile aprire il file «" + shown_path(missing) + "»: file non trovato.");
  }
}

TEST(ReadWholeFile, AFolderSaysSo) {
  test::DataTree tree;
  try {
    // No trailing '/', so the path names the Dati folder itself.
    NativeFiles().read_whole(tree.root() + "Tramberla/Dati");
    ADD_FAILURE();
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("è una cartella, non un file"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tramberla
