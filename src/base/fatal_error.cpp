#include "base/fatal_error.h"

#include <cerrno>

namespace tramberla {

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
    case EDQUOT:
      return "quota del disco superata";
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
    default: {
      std::string reason = "errore di sistema ";
      reason += std::to_string(err);
      return reason;
    }
  }
}

void fail_file(const std::string& action, const std::string& path, const std::string& reason) {
  std::string report = "Impossibile ";
  report.append(action).append(" il file «").append(path).append("»: ").append(reason).append(".");
  throw FatalError(report);
}

void fail_picture(const std::string& path, const std::string& reason) {
  throw FatalError("Impossibile caricare l'immagine «" + path + "»: " + reason + ".");
}

}  // namespace tramberla
