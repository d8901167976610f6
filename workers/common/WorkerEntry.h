// The first steps of every worker that Builder starts with a shared block's name and an
// item's name on its command line: split it, attach to the block, read the item. Each
// step returns 0 or the worker's exit code for its failure (WorkerExit.h).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

class CSMLayer;
class CSMObject;

// Splits the command line (blanks separate, double quotes group); no word: kWorkerNoWords.
uint32_t SplitWorkerWords(const char* commandLine, std::vector<std::string>& words);
// Attaches to the block named by word 0: kWorkerNoBlock when it is not there.
uint32_t AttachWorkerBlock(const std::vector<std::string>& words, CSMLayer& block);
// Reads the item named by word 1: kWorkerNoItem when there is no such word or item.
uint32_t ReadWorkerItem(const std::vector<std::string>& words, CSMLayer& block, CSMObject& item);
