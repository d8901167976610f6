// What the settings file "StarBurn.ini" beside the DLL declares for one virtual
// recorder, in the section named after its drive ("[R:]"):
//
//   Vendor=, Product=, Revision=    identity texts
//   MediaFormats=1111111111         the ten outputs of GetSupportedMediaFormats
//   MediaFormatsEx=111111           the six outputs of GetSupportedMediaFormatsExEx
//   DiscType=5                      inserted-disc type code, 14 = no disc
//   UsedBlocks=0, FreeBlocks=...    the disc's blocks while its image file is absent
//   WriteModes=TAO,SAO,DAO,RAW      write modes the recorder offers
//   Speeds=2770,5540,11080          write speeds it grants, KB/s
//   Bup=none|supported|enabled      buffer-underrun protection
//   TestWrite=1                     whether it can test-write
//   EraseMs=1000                    how long blanking takes
//   RealTime=0                      1: writing takes as long as the speed in force says
//   PaddingBlocks=0                 with DVD padding on, smaller images are padded up to this
//   Image=disc_R.iso                the disc's image file (relative to the settings folder)
//   Fail.<Call>=<exception>         make that call fail (Fail.CreateEx.Write: only for writing)
//   Delay.<Call>=<ms>               make that call take so long (a slow drive)
//
// The section "[StarBurn]" may hold Fail.UpStartEx.
#pragma once

#include "StarBurn.h"

#include <stdint.h>

#include <string>
#include <vector>

class CRecorderSettings {
public:
  // Reads the section of the drive; false when the file declares no such recorder.
  bool Load(char driveLetter);
  // The SDK-wide injected failure of StarBurn_UpStartEx, 0 when none.
  static STARBURN_EXCEPTION StartFailure();
  static std::wstring SettingsPath();

  char letter = 0;
  std::string vendor, product, revision;
  uint8_t formats[10] = {};
  uint8_t formatsEx[6] = {};
  unsigned long discType = STARBURN_DISC_NONE;
  uint32_t usedBlocks = 0, freeBlocks = 0;
  bool tao = true, sao = true, daoPQ = true, daoRaw = true;
  std::vector<unsigned long> speeds;  // ascending
  bool bupSupported = false, bupEnabled = false;
  bool testWrite = true;
  unsigned long eraseMs = 1000;
  bool realTime = false;
  uint32_t paddingBlocks = 0;
  std::wstring image;
  STARBURN_EXCEPTION fail[STARBURN_CALL_COUNT] = {};
  STARBURN_EXCEPTION failCreateForWrite = 0;
  unsigned long delayMs[STARBURN_CALL_COUNT] = {};

  static const char* CallName(unsigned call);
};
