// Error numbers of the import, fix-up, information-file and build stages. The stages
// return them (0 for success) after logging them through ReportError; the build drivers
// end the run on a fatal one. Numbers from 180 are the checks these stages add.
#pragma once

#include "TesselErrors.h"

enum BackError {
  kErrNone = 0,
  // Existing codes raised by these stages.
  kErrJumpPadWithoutMenus = 18,
  kErrVtsIfoOpen = 19,
  kErrTooManyTitleSets = 20,
  kErrVtsNumberTwice = 35,
  kErrVtsNumberZero = 36,
  kErrVtsNumberGap = 37,
  kErrNoTitleSet = 38,
  kErrNoTitles = 39,
  kErrFpcRefused = 97,
  kErrFpcCompile = 98,
  kErrEntryChainTooLong = 99,
  kErrPreCompile = 100,
  kErrPostCompile = 101,
  kErrButtonCompile = 102,
  kErrCellCompile = 103,
  kErrCellCommandLong = 104,
  kErrCommandTableLong = 105,
  kWarnTimeDiscontinuity = 112,
  kErrVobWrite = 113,
  kErrVobCreate = 114,
  kWarnFrameRateCode = 115,
  kWarnMpeg1Aspect = 116,
  kWarnMpeg2Aspect = 117,
  kErrPaletteFull = 118,
  kErrSubpictureCommand = 119,
  kWarnAc3SampleRate = 120,
  kErrInputOpen = 121,
  kErrMenuVobTooLarge = 122,
  kErrInputRead = 123,
  kWarnShortLastPack = 124,
  kErrButtonInfoVersion = 125,
  kErrUnknownButton = 126,
  kWarnButtonSubstreams = 127,
  kErrButtonEntryType = 128,
  kErrButtonInfoKind = 129,
  kErrScrBackwards = 130,
  kWarnSystemHeaderNotNav = 131,
  kWarnBeforeFirstNav = 132,
  kWarnFramesWithoutPts = 133,
  kWarnUnknownSubstream = 134,
  kWarnAudioGap = 135,
  kWarnAudioOverlap = 136,
  kWarnTimeAdjusted = 137,
  kWarnNoAudioForStart = 138,
  kErrFirstVobuNoVideo = 139,
  kErrVobuTimes = 140,
  kWarnCellInsideGop = 141,
  kErrTooManyCells = 142,
  kErrTooManyPrograms = 143,
  kWarnCellNotAdjacent = 144,
  kWarnCellVobChange = 145,
  kErrVobReopen = 146,
  kErrButtonNeedsBlock = 147,
  kWarnAudioSyncRange = 148,

  // Checks added by these stages.
  kErrPacketOverrun = 180,        // a packet runs past the end of its pack (pack, offset)
  kErrButtonRecord = 181,         // button-information entry runs past the record (what)
  kErrSubpictureUnit = 182,       // subpicture unit malformed (substream, what)
  kErrSubpictureHeld = 183,       // subpicture unit never completes (substream)
  kWarnButtonsCapped = 184,       // more buttons than a group has room for (count, room)
  kErrInfoWrite = 185,            // information file cannot be written (name, error text)
  kErrTableFull = 186,            // a table outgrows its area (table, size)
  kErrTooManyTitles = 187,        // more than 99 titles (count)
  kErrVtsNumberFull = 188,        // title sets 1 to 99 all exist
  kErrVtsIfoInvalid = 189,        // an existing title-set IFO fails validation (path, what)
  kErrVtsRemove = 190,            // an old file of the title set cannot be removed (name, error)
  kErrVtsName = 191,              // a VTS_ file whose number is not two digits (name)
  kErrFolderList = 192,           // the output folder cannot be listed (path, error text)
};
