// The game's command line: it plays with no arguments and answers only
// --help and --version.
#include "sdl/command_line.h"

#include <gtest/gtest.h>

namespace tramberla::sdl::test {
namespace {

// Each case runs read_command_line and checks whether the game plays, the exit status and a
// fragment of the printed text; an unknown or extra argument, or both voice flags together, gives
// status 2 with that argument quoted.
TEST(CommandLine, PlaysOnlyWithoutArguments) {
  const DataFolders folders = data_folders_from({.home = "/home/anna", .program_dir = "/opt/gioco"});
  struct Case {
    std::vector<std::string> args;
    bool play;
    int status;
    std::string contains;
  };
  const Case cases[] = {
      {{}, true, 0, ""},
      {{"--version"}, false, 0, "tramberla 1.2.3\n"},
      {{"--help"}, false, 0, "Uso: tramberla"},
      {{"-h"}, false, 0, "Uso: tramberla"},
      {{"--aiuto"}, false, 2, "«--aiuto»"},
      {{"partita"}, false, 2, "«partita»"},
      {{"--help", "extra"}, false, 2, "«extra»"},
      {{"--voce"}, true, 0, ""},
      {{"--senza-voce"}, true, 0, ""},
      {{"--voce", "--senza-voce"}, false, 2, "«--voce»"},
  };
  for (const Case& c : cases) {
    const CommandLine line = read_command_line(c.args, folders, "1.2.3");
    const std::string what = c.args.empty() ? "(none)" : c.args.front();
    EXPECT_EQ(line.play, c.play) << what;
    EXPECT_EQ(line.exit_status, c.status) << what;
    // An empty expected fragment is found at offset 0 of any text, so those cases check only play
    // and status.
    EXPECT_NE(line.text.find(c.contains), std::string::npos) << what << ": " << line.text;
  }
  // With neither voice flag, voice stays unset rather than false.
  EXPECT_EQ(read_command_line({}, folders, "1").voice, std::nullopt);
  EXPECT_EQ(read_command_line({"--voce"}, folders, "1").voice, true);
  EXPECT_EQ(read_command_line({"--senza-voce"}, folders, "1").voice, false);
}

TEST(CommandLine, HelpListsEveryDataFolderInProbeOrderAndTheFiles) {
  const DataFolders folders = data_folders_from({.home = "/home/anna", .program_dir = "/opt/gioco"});
  const std::string help = read_command_line({"--help"}, folders, "1").text;
  // Each search starts where the previous folder was found, so a folder listed before its
  // predecessor fails the check.
  size_t at = 0;
  for (const std::string& folder : folders.probe_order()) {
    // Each folder has to stand on its own entry, indented by two spaces and followed by two spaces
    // and a parenthesis.
    const size_t found = help.find("  " + folder + "  (", at);
    ASSERT_NE(found, std::string::npos) << folder << " missing or out of order in:\n" << help;
    at = found;
  }
  EXPECT_NE(help.find("/home/anna/.local/share/Tramberla/"), std::string::npos);
  EXPECT_NE(help.find("Tramberla/Dati/Classifica.txt"), std::string::npos);
  EXPECT_NE(help.find("Tramberla/Dati/Impostazioni.txt"), std::string::npos);
}

}  // namespace
}  // namespace tramberla::sdl::test
