// "rpipe": reads and writes a runtime-library descriptor that Ambrel inherited from
// Builder ("rpipe:%d", optionally followed by a dot and anything, e.g. rpipe:7.mpg).
#pragma once

#include "AmbrelLib.h"

int RPipeOpen(AmbrelURLContext* h, const char* url, int flags);
int RPipeRead(AmbrelURLContext* h, unsigned char* buf, int size);
int RPipeWrite(AmbrelURLContext* h, unsigned char* buf, int size);
int RPipeClose(AmbrelURLContext* h);

// Registers the record with the encoding library once per process.
void RegisterRPipeProtocol();
