// The data tree's files on a POSIX system: the native files (native.h), by
// the name that code for POSIX systems only knows them by.
#pragma once

#include "platform/native.h"

namespace tramberla {

using PosixFiles = NativeFiles;

}  // namespace tramberla
