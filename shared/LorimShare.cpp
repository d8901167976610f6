/*
 * Stores and reads back four i32 values in one fixed order, checking for all 16 bytes first so
 * that a short item changes nothing.
 */
#include "LorimShare.h"

#include <windows.h>

bool CLorimShare::Save(CSMCursor& c) {
  if (c.Remaining() < 16) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  return c.PutI32(streamNumber) && c.PutI32(ccFd) && c.PutI32(inputFd) && c.PutI32(outputFd);
}

bool CLorimShare::Load(CSMCursor& c) {
  if (c.Remaining() < 16) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  return c.GetI32(streamNumber) && c.GetI32(ccFd) && c.GetI32(inputFd) && c.GetI32(outputFd);
}
