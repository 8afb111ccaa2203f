/*
 * Turns the arguments into one decision: play, print help or version and exit, or reject with
 * status 2 naming the offending argument. Only a single argument is ever accepted. The help text
 * depends on DataFolders: it lists the folders in search order and says whether the player gets
 * links or copies of the media.
 */
#include "sdl/command_line.h"

namespace tramberla::sdl {
namespace {

// Lists folders in this order: every shared one, then the player's and the program's if each was
// probed and is non-empty. An unprobed program folder is named last, as a fallback.
std::string help_text(const DataFolders& folders) {
  std::string text =
      "Uso: tramberla [--voce | --senza-voce]\n"
      "     tramberla [--help | --version]\n"
      "\n"
      "Tramberla, il gioco di carte del mercato: il banditore offre sei articoli e\n"
      "tu li compri scoprendo tre carte uguali di seguito. Ogni click su una carta\n"
      "costa il suo prezzo, che raddoppia a ogni click. Il gioco si apre a tutto\n"
      "schermo; Esc chiede di uscire.\n"
      "\n"
      "Opzioni:\n"
      "      --voce        il gioco parla: dice la carta sotto il cursore, ogni carta\n"
      "                    scoperta, i tris, il prezzo (tasto P), il risultato e le\n"
      "                    scelte; F6 lo accende e lo spegne durante il gioco. La\n"
      "                    scelta resta per le partite seguenti\n"
      "      --senza-voce  il gioco non parla (la scelta resta anche questa)\n"
      "  -h, --help        mostra questo aiuto ed esce\n"
      "      --version     mostra la versione ed esce\n"
      "\n"
      "Cartelle dei dati, in quest'ordine; vale l'ultima che contiene\n"
      "Tramberla/Dati/Classifica.txt, e se nessuna la contiene la cartella di lavoro:\n";
  for (const std::string& folder : folders.shared) text += "  " + folder + "  (comune)\n";
  if (folders.player_probed && !folders.player.empty()) text += "  " + folders.player + "  (del giocatore)\n";
  if (folders.program_probed && !folders.program.empty()) text += "  " + folders.program + "  (del programma)\n";
  if (!folders.program_probed && !folders.program.empty()) {
    text += "e se nemmeno lì, la cartella del programma:\n  " + folders.program + "\n";
  }
  // With a player folder, explains that it holds the player's own files. Media are linked if that
  // folder was probed and copied otherwise.
  if (!folders.player.empty()) {
    text +=
        "I dati di una cartella comune, o di una in cui non si può scrivere, non\n"
        "vengono mai modificati: il gioco prepara in " +
        folders.player +
        "Tramberla/\n"
        "la classifica e le impostazioni del giocatore, con " +
        (folders.player_probed ? "i collegamenti a" : "una copia di") + " immagini, suoni e musiche.\n";
  }
  text +=
      "\n"
      "File:\n"
      "  Tramberla/Dati/Classifica.txt    le due classifiche, scritte a fine partita\n"
      "  Tramberla/Dati/Impostazioni.txt  nome del giocatore, audio e musiche,\n"
      "                                   scritti quando si conferma l'uscita\n"
      "  Tramberla/Dati/Voce.txt          se il gioco parla, scritto quando si\n"
      "                                   conferma l'uscita, se la scelta è cambiata\n"
      "  Tramberla/Carte/, Tramberla/Audio/, Tramberla/Musiche/\n"
      "                                   immagini delle carte, suoni e musiche\n";
  return text;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args, const DataFolders& folders,
                              std::string_view version) {
  // The voice switches start the game just like no arguments, carrying the choice in voice. Two
  // switches together fall through and are rejected below.
  if (args.size() == 1 && (args[0] == "--voce" || args[0] == "--senza-voce")) {
    return {.play = true, .exit_status = 0, .text = {}, .voice = args[0] == "--voce"};
  }
  if (args.empty()) return {.play = true, .exit_status = 0, .text = {}};
  const std::string& first = args.front();
  // Help and version leave play false and status 0, so the text goes to standard output and the
  // program ends.
  if (args.size() == 1 && (first == "--help" || first == "-h")) return {.text = help_text(folders)};
  if (args.size() == 1 && first == "--version") return {.text = "tramberla " + std::string(version) + "\n"};
  // With --help, -h or --version first, the stray argument is the second; "--help x" reports «x».
  // args[1] exists here, because the one-argument cases have already returned. Anything else, such
  // as "--voce x", reports the first.
  const std::string& wrong = first == "--help" || first == "-h" || first == "--version" ? args[1] : first;
  return {.exit_status = 2,
          .text = "tramberla: argomento non riconosciuto «" + wrong +
                  "».\nIl gioco si avvia senza argomenti, o con --voce o --senza-voce; «tramberla --help» mostra "
                  "l'aiuto.\n"};
}

}  // namespace tramberla::sdl
