/*
 * Launches Pyrix with the operation number as its only word.
 */
#include "PyrixCmd.h"

bool CPyrixCmd::Execute(uint32_t operation) { return Start(nullptr, {std::to_wstring(operation)}); }
