/*
 * Reads the script back; an empty one still counts as loaded.
 */
#include "TesselShare.h"

bool CTesselShare::Load(CSMCursor& cursor) {
  m_script = ReadString(cursor);
  return m_script != nullptr;
}
