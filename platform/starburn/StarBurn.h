// StarBurn: the CD/DVD recording layer the burning worker and the interactive
// program call. This build drives virtual recorders: each drive letter declared
// in "StarBurn.ini" beside the DLL is a recorder whose disc is an image file.
//
// Conventions of every device call: the device object, then the error block E
// (an 8-bit error-text buffer, its size, a status word, a failure record), then
// the call's own arguments. A call returns an exception number, 0 for success;
// on failure the text, status and failure record describe it. A device object
// serialises its calls, except StarBurn_CdvdBurnerGrabber_Cancel, which any
// thread may call to make the running (and every later) call on that object fail
// with STARBURN_EXCEPTION_CANCELLED.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef STARBURN_BUILD
#define STARBURN_API __declspec(dllexport)
#else
#define STARBURN_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned long STARBURN_EXCEPTION;

// Exception numbers.
enum {
  STARBURN_EXCEPTION_NONE = 0,
  STARBURN_EXCEPTION_GENERIC = 1,
  STARBURN_EXCEPTION_INVALID_PARAMETER = 2,
  STARBURN_EXCEPTION_NOT_STARTED = 3,      // StarBurn_UpStartEx was not called
  STARBURN_EXCEPTION_NO_DEVICE = 4,        // no recorder for that drive
  STARBURN_EXCEPTION_NOT_READY = 5,        // no disc, or the unit is not ready
  STARBURN_EXCEPTION_MEDIUM = 6,           // the disc does not allow the operation
  STARBURN_EXCEPTION_NOT_SUPPORTED = 7,    // the recorder cannot do that
  STARBURN_EXCEPTION_CANCELLED = 8,
  STARBURN_EXCEPTION_IO = 9,               // reading the folder or writing the disc failed
  STARBURN_EXCEPTION_INVALID_FOLDER = 10,  // not a DVD-Video folder
  STARBURN_EXCEPTION_NO_SPACE = 11         // the image does not fit on the disc
};

#define STARBURN_ERROR_TEXT_SIZE 1024

// Status word values.
#define STARBURN_STATUS_GOOD 0
#define STARBURN_STATUS_CHECK_CONDITION 2

// What a failed device call leaves for the caller besides text and status.
typedef struct STARBURN_FAILURE_INFORMATION {
  uint8_t senseKey;
  uint8_t additionalSenseCode;
  uint8_t additionalSenseQualifier;
  uint8_t reserved;
  uint32_t call;  // which call failed (STARBURN_CALL_*)
  uint32_t reserved2[2];
} STARBURN_FAILURE_INFORMATION;

// Calls, as named in the settings file ("Fail.<name>=<exception>") and in the
// failure record.
enum {
  STARBURN_CALL_NONE = 0,
  STARBURN_CALL_CREATE_EX,
  STARBURN_CALL_GET_DEVICE_INFORMATION,
  STARBURN_CALL_GET_SUPPORTED_MEDIA_FORMATS,
  STARBURN_CALL_GET_SUPPORTED_MEDIA_FORMATS_EX_EX,
  STARBURN_CALL_GET_MEDIA_TRAY_STATUS,
  STARBURN_CALL_GET_TOC_INFORMATION,
  STARBURN_CALL_GET_TRACK_INFORMATION,
  STARBURN_CALL_PROBE_SUPPORTED_WRITE_MODES,
  STARBURN_CALL_SET_SPEEDS,
  STARBURN_CALL_GET_SPEEDS,
  STARBURN_CALL_TEST_UNIT_READY,
  STARBURN_CALL_EJECT,
  STARBURN_CALL_SEND_OPC,
  STARBURN_CALL_CLOSE_SESSION,
  STARBURN_CALL_GET_BUP,
  STARBURN_CALL_SET_BUP,
  STARBURN_CALL_BLANK,
  STARBURN_CALL_TRACK_AT_ONCE_FROM_TREE,
  STARBURN_CALL_DVDVIDEO_CREATE,
  STARBURN_CALL_COUNT
};

// Callback of a device object: (code, context, first argument, second argument).
typedef void (*STARBURN_CALLBACK)(unsigned long code, void* context, void* arg1, void* arg2);

// Callback codes.
enum {
  STARBURN_CALLBACK_WRITE_PROGRESS = 12,     // arg1: uint64_t* total bytes, arg2: uint64_t* written
  STARBURN_CALLBACK_PADDING_SIZES = 26,      // arg1: uint64_t* padding file blocks, arg2: uint32_t* padding track blocks
  STARBURN_CALLBACK_PADDING_BEGIN = 27,
  STARBURN_CALLBACK_PADDING_END = 28,
  STARBURN_CALLBACK_TEST_WRITE_DISABLED = 32,  // the recorder cannot test-write
  STARBURN_CALLBACK_PADDING_PROGRESS = 39,   // arg2: uint32_t* blocks still to write
  STARBURN_CALLBACK_WRITE_BEGIN = 40,
  STARBURN_CALLBACK_WRITE_END = 41
};

// Inserted-disc type codes (StarBurn_CdvdBurnerGrabber_GetInsertedDiscType).
enum {
  STARBURN_DISC_CDROM = 1, STARBURN_DISC_CDR = 2, STARBURN_DISC_CDRW = 3,
  STARBURN_DISC_DVDROM = 4, STARBURN_DISC_DVDR = 5, STARBURN_DISC_DVDRAM = 6,
  STARBURN_DISC_DVDRW_RO = 7, STARBURN_DISC_DVDRW_SR = 8, STARBURN_DISC_DVDPLUSRW = 9,
  STARBURN_DISC_DDCDROM = 10, STARBURN_DISC_DDCDR = 11, STARBURN_DISC_DDCDRW = 12,
  STARBURN_DISC_DVDPLUSR = 13, STARBURN_DISC_NONE = 14, STARBURN_DISC_DVDPLUSR_DL = 15,
  STARBURN_DISC_DVDR_DL = 16, STARBURN_DISC_BDROM = 17, STARBURN_DISC_BDR = 18,
  STARBURN_DISC_BDRE = 19, STARBURN_DISC_HDDVD_ROM = 20, STARBURN_DISC_HDDVD_R = 21,
  STARBURN_DISC_HDDVD_RW = 22
};

// TOC record (StarBurn_CdvdBurnerGrabber_GetTOCInformation): byte 10 holds the
// track count, the track entries of 34 bytes start at byte 12; in an entry the
// 32-bit little-endian first block lies at byte 3, the end block at byte 10 and
// the block size at byte 26.
#define STARBURN_TOC_MAX_TRACKS 100
#define STARBURN_TOC_TRACK_COUNT_OFFSET 10
#define STARBURN_TOC_FIRST_ENTRY_OFFSET 12
#define STARBURN_TOC_ENTRY_SIZE 34
#define STARBURN_TOC_ENTRY_START_OFFSET 3
#define STARBURN_TOC_ENTRY_END_OFFSET 10
#define STARBURN_TOC_ENTRY_BLOCK_SIZE_OFFSET 26
#define STARBURN_TOC_RECORD_SIZE \
  (STARBURN_TOC_FIRST_ENTRY_OFFSET + STARBURN_TOC_MAX_TRACKS * STARBURN_TOC_ENTRY_SIZE)

// Track record (StarBurn_CdvdBurnerGrabber_GetTrackInformation): byte 11 is
// nonzero when the block counts are valid (recordable discs); 32-bit
// little-endian recorded blocks at byte 16, free blocks at byte 20.
#define STARBURN_TRACK_VALID_OFFSET 11
#define STARBURN_TRACK_USED_BLOCKS_OFFSET 16
#define STARBURN_TRACK_FREE_BLOCKS_OFFSET 20
#define STARBURN_TRACK_RECORD_SIZE 48

#define STARBURN_DEVICE_TEXT_SIZE 1024

#define STARBURN_E char *errorText, unsigned long errorTextSize, unsigned long *status, \
  STARBURN_FAILURE_INFORMATION *failure

// ---- whole SDK ----
STARBURN_API STARBURN_EXCEPTION StarBurn_UpStartEx(void);
STARBURN_API void StarBurn_DownShut(void);
STARBURN_API void StarBurn_SetEjectAfterFail(unsigned long eject);
STARBURN_API unsigned long StarBurn_GetEjectAfterFail(void);
STARBURN_API void StarBurn_SetFastReadTOC(unsigned long fast);
STARBURN_API void StarBurn_SetDVDPadding(unsigned long padding);
STARBURN_API void StarBurn_Destroy(void **object);

// ---- device objects ----
// readOnly: 1 opens the recorder for probing only, 0 for writing.
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_CreateEx(void **object, STARBURN_E,
    STARBURN_CALLBACK callback, void *context, const char *drive, unsigned long readOnly);
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetDeviceInformation(void *object, STARBURN_E,
    char *vendor, char *product, char *revision, unsigned long *bufferSize);
// Outputs 1..10: CD-R read, CD-RW read, CD-R write, CD-RW write, DVD-ROM read,
// DVD-R write, DVD-RAM read, DVD-RAM write, DVD-RW write, DVD-R read.
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormats(void *object, STARBURN_E,
    uint8_t *f1, uint8_t *f2, uint8_t *f3, uint8_t *f4, uint8_t *f5,
    uint8_t *f6, uint8_t *f7, uint8_t *f8, uint8_t *f9, uint8_t *f10);
// Outputs 1..6: DVD+R read, DVD+RW read, DVD+R DL read, DVD+R write, DVD+RW write, DVD+R DL write.
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormatsExEx(void *object, STARBURN_E,
    uint8_t *f1, uint8_t *f2, uint8_t *f3, uint8_t *f4, uint8_t *f5, uint8_t *f6);
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetMediaTrayStatus(void *object, STARBURN_E,
    uint8_t *discPresent, uint8_t *trayOpen);
STARBURN_API unsigned long StarBurn_CdvdBurnerGrabber_GetInsertedDiscType(void *object);
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetTOCInformation(void *object, STARBURN_E,
    void *toc);
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetTrackInformation(void *object, STARBURN_E,
    unsigned long track, void *record);
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_ProbeSupportedWriteModes(void *object, STARBURN_E,
    uint8_t *trackAtOnce, uint8_t *sessionAtOnce, uint8_t *discAtOncePQ, uint8_t *discAtOnceRawPW);
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_SetSpeeds(void *object, STARBURN_E,
    unsigned long readKBps, unsigned long writeKBps);
// Outputs: maximum read, read in force, write in force, maximum write (KB/s).
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetSpeeds(void *object, STARBURN_E,
    unsigned long *maxRead, unsigned long *read, unsigned long *write, unsigned long *maxWrite);
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_TestUnitReady(void *object, STARBURN_E);
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_Eject(void *object, STARBURN_E);
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_SendOPC(void *object, STARBURN_E);
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_CloseSession(void *object, STARBURN_E);
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_GetBUP(void *object, STARBURN_E,
    uint8_t *enabled, uint8_t *supported);
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_SetBUP(void *object, STARBURN_E,
    unsigned long enable);
// quick: 1 blanks the disc quickly, 0 fully.
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_Blank(void *object, STARBURN_E,
    unsigned long quick);
// Writes the image tree as one track. closeTrack and writeMethod are accepted as
// given (1 and 5 mean: close the track, write the whole tree in one pass).
STARBURN_API STARBURN_EXCEPTION StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(void *object, STARBURN_E,
    void *tree, unsigned long closeTrack, unsigned long testWrite, unsigned long multisession,
    unsigned long nextWritableAddress, unsigned long writeMethod);
STARBURN_API void StarBurn_CdvdBurnerGrabber_Cancel(void *object);

// ---- DVD-Video images ----
// Builds the image of a "VIDEO_TS" folder: ISO 9660 with the UDF bridge,
// VIDEO_TS data first in DVD-Video order, every file one run of sectors, an empty
// AUDIO_TS beside it. patch: rewrite the title-set sectors of VIDEO_TS.IFO/.BUP
// to the image's layout. publisher and preparer go into the ISO volume
// descriptor; the date is the local time of the volume. options is reserved.
STARBURN_API STARBURN_EXCEPTION StarBurn_DVDVideo_Create(void **image, const char *folder,
    unsigned long patch, char *errorText, unsigned long errorTextSize, unsigned long *status,
    const char *volumeLabel, const char *publisher, const char *preparer,
    unsigned long year, unsigned long month, unsigned long day,
    unsigned long hour, unsigned long minute, unsigned long second, unsigned long options);
STARBURN_API STARBURN_EXCEPTION StarBurn_DVDVideo_GetSizeInUCHARs(void *image, uint64_t *size);
STARBURN_API STARBURN_EXCEPTION StarBurn_DVDVideo_GetTreePointer(void *image, void **tree);
STARBURN_API void StarBurn_DVDVideo_Destroy(void *image);

#undef STARBURN_E

#ifdef __cplusplus
}
#endif
