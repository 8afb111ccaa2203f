/*
 * Turns errno values and failed file or picture operations into Italian reports, thrown as
 * FatalError. reason_for_errno gives the reason part, and shown_path rewrites the path for the
 * player's system. fail_file and fail_picture join the two into one sentence and throw, never
 * returning.
 */
#include "base/fatal_error.h"

#include <algorithm>
#include <cerrno>

// Set by the build for a system whose paths are written with backslashes.
#ifndef TRAMBERLA_BACKSLASH_PATHS
#define TRAMBERLA_BACKSLASH_PATHS 0
#endif

namespace tramberla {

// Codes that share one meaning share one reason, so EFBIG and EOVERFLOW both read as a file too
// large; the #ifdef guards keep codes that a C library lacks out of the switch.
std::string reason_for_errno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return "file non trovato";
    case EACCES:
    case EPERM:
      return "accesso negato";
    case EROFS:
      return "il disco è protetto da scrittura";
    case ENOSPC:
      return "spazio su disco esaurito";
#ifdef EDQUOT  // not every C library knows disk quotas
    case EDQUOT:
      return "quota del disco superata";
#endif
    case EISDIR:
      return "è una cartella, non un file";
    case EIO:
      return "errore di lettura o scrittura sul disco";
    case EMFILE:
    case ENFILE:
      return "troppi file aperti";
    case ENAMETOOLONG:
      return "nome del file troppo lungo";
    case ELOOP:
      return "troppi collegamenti simbolici di seguito";
    case EFBIG:
      return "file troppo grande";
    case ENOMEM:
      return "memoria esaurita";
    case EXDEV:
      return "il file e la sua copia temporanea stanno su dischi diversi";
    case EBUSY:
    case ETXTBSY:
      return "il file è in uso da un altro programma";
    // Where EWOULDBLOCK has the same value as EAGAIN a second case label would not compile; the
    // same holds for ENOTSUP beside EOPNOTSUPP below.
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
      return "il file non è pronto; riprovare più tardi";
    case EINTR:
      return "operazione interrotta";
    case EEXIST:
      return "esiste già un file con quel nome";
    case ENOTEMPTY:
      return "la cartella non è vuota";
    case ENXIO:
    case ENODEV:
    case ESPIPE:
      return "non è un file normale";
    case EOVERFLOW:
      return "file troppo grande";
    case EINVAL:
      return "il sistema non accetta il nome o l'operazione";
    case EBADF:
      return "il file non è aperto nel modo giusto";
#ifdef ESTALE
    case ESTALE:
      return "il file in rete non è più raggiungibile";
#endif
#ifdef ETIMEDOUT
    case ETIMEDOUT:
      return "il disco o la rete non rispondono";
#endif
#ifdef ENOLCK
    case ENOLCK:
      return "il sistema non ha più blocchi disponibili per i file";
#endif
#ifdef EOPNOTSUPP
    case EOPNOTSUPP:
#if defined(ENOTSUP) && ENOTSUP != EOPNOTSUPP
    case ENOTSUP:
#endif
      return "operazione non consentita su questo disco";
#endif
    case ENOSYS:
      return "operazione non disponibile su questo sistema";
    // An unknown code 9999 gives "errore imprevisto del sistema (codice 9999)".
    default: {
      // Still in words; the number is for whoever looks it up.
      std::string reason = "errore imprevisto del sistema (codice ";
      reason += std::to_string(err);
      reason += ")";
      return reason;
    }
  }
}

// Takes the path by value and rewrites its copy. With TRAMBERLA_BACKSLASH_PATHS at 0 the path
// comes back unchanged; at 1, "data/a.txt" becomes "data\a.txt".
std::string shown_path(std::string path) {
  if (TRAMBERLA_BACKSLASH_PATHS) std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// With action "leggere", path "data/a.txt" and reason "file non trovato" the report reads
// "Impossibile leggere il file «data/a.txt»: file non trovato.", the path first passed through
// shown_path.
void fail_file(const std::string& action, const std::string& path, const std::string& reason) {
  std::string report = "Impossibile ";
  report.append(action).append(" il file «").append(shown_path(path)).append("»: ").append(reason).append(".");
  throw FatalError(report);
}

void fail_picture(const std::string& path, const std::string& reason) {
  throw FatalError("Impossibile caricare l'immagine «" + shown_path(path) + "»: " + reason + ".");
}

}  // namespace tramberla
