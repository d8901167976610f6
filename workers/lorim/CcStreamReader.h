// Reader of the CC stream, the binary menu description Builder sends to each Lorim
// process. The stream comes from outside the process: every length, size and count is
// checked before it is used, and anything the format cannot mean fails the whole stream
// with a log line naming the fault.
#pragma once

#include <vector>

#include "BufferedInput.h"
#include "CcMenuRecord.h"

// Reads until count bytes have arrived: count, the smaller number received when the data
// ended early, or -1 on a read error (each logged).
int ReadExact(CBufferedInput& in, void* buf, int count);

// One string: an s16 length counting the terminating NUL, then exactly that many bytes.
// False when it cannot be read whole or is not terminated within its length.
bool ReadCcString(CBufferedInput& in, std::string& text);
int ReadCcBitmap(CBufferedInput& in, CcImage& image);
int ReadCcButton(CBufferedInput& in, CcButton& button);
CcMenuRecordPtr ReadCcMenuRecord(CBufferedInput& in);

// The whole stream: 0 with exactly one record in records, or -1 (records left empty).
int ReadCcStream(CByteSource& source, std::vector<CcMenuRecordPtr>& records);
// The same from a runtime-library descriptor given as decimal text.
int ReadCcStream(const char* descriptor, std::vector<CcMenuRecordPtr>& records);
