/*
 * The exported C functions, which hand registration, callbacks and runs on to the library's
 * classes. AMBRELLIB_BUILD has to be defined before AmbrelLib.h is included, or these functions
 * would be declared as imports.
 */
#define AMBRELLIB_BUILD
#include "AmbrelLib.h"

#include <string>

#include "EncodeArgs.h"
#include "LibOutput.h"
#include "ProtocolRegistry.h"
#include "Transcoder.h"

int AmbrelLib_RegisterProtocol(AmbrelURLProtocol* protocol) {
  return CProtocolRegistry::Instance().Register(protocol);
}

void AmbrelLib_SetPrintCallback(AmbrelLibPrintCallback callback) { CLibOutput::SetPrintCallback(callback); }

void AmbrelLib_SetProgressCallback(AmbrelLibProgressCallback callback) { CLibOutput::SetProgressCallback(callback); }

int AmbrelLib_Run(int argc, char** argv) {
  // Comes first so that messages logged during parsing and encoding are already routed.
  CLibOutput::RouteLibraryLog();
  EncodeJob job;
  std::string error;
  if (!CEncodeArgs::Parse(argc, argv, job, error)) {
    CLibOutput::Print("Error: %s", error.c_str());
    return -1;
  }
  CTranscoder transcoder;
  return transcoder.Run(job);
}
