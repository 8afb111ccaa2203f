#include "base/fatal_error.h"

#include <algorithm>
#include <cerrno>

// Set by the build for a system whose paths are written with backslashes.
#ifndef TRAMBERLA_BACKSLASH_PATHS
#define TRAMBERLA_BACKSLASH_PATHS 0
#endif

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
    default: {
      std::string reason = "errore di sistema ";
      reason += std::to_string(err);
      return reason;
    }
  }
}

std::string shown_path(std::string path) {
  if (TRAMBERLA_BACKSLASH_PATHS) std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

void fail_file(const std::string& action, const std::string& path, const std::string& reason) {
  std::string report = "Impossibile ";
  report.append(action).append(" il file «").append(shown_path(path)).append("»: ").append(reason).append(".");
  throw FatalError(report);
}

void fail_picture(const std::string& path, const std::string& reason) {
  throw FatalError("Impossibile caricare l'immagine «" + shown_path(path) + "»: " + reason + ".");
}

}  // namespace tramberla
