// Lorim's run once its parameters are known: read the CC stream, then copy the program
// stream from input to output with the menu record's packs inserted.
#pragma once

// argv[1] stream number, argv[2] CC-stream descriptor, argv[3] input descriptor,
// argv[4] output descriptor, all decimal text. 0 after a complete run, -1 when the CC
// stream cannot be read, kLorimFatal (as int) on a fatal error.
int LorimMain(int argc, char** argv);
