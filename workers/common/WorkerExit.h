// Exit codes the workers have in common (Builder counts a negative one as a failure).
#pragma once

#include <stdint.h>

const uint32_t kWorkerNoWords = 0x80040200;  // the command line holds no word
const uint32_t kWorkerNoBlock = 0x80040202;  // the shared block is not there
const uint32_t kWorkerNoItem = 0x80040203;   // the parameter item is not there
const uint32_t kWorkerFailure = 0x80040271;  // Tessel's and Lorim's every fatal error
