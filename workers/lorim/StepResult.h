// Outcome of one of Lorim's steps. A fatal step ends the process with kLorimFatal after
// its log line; a dropped record is freed and the stream is copied without its packs.
#pragma once

enum class StepResult { kOk, kDropped, kFatal };

#include "WorkerExit.h"

const unsigned long kLorimFatal = kWorkerFailure;
