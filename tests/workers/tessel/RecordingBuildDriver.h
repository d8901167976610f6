// A build driver for the front-end tests: instead of writing files it records a compact
// summary of the completed model that the script's end tags hand over, and the command
// tables the chain writer would compile from it.
#pragma once

#include <string>
#include <vector>

#include "AuthorModel.h"

namespace tesseltest {

// One entry per AuthorTitleset / AuthorVmgm call, in order.
std::vector<std::string>& RecordedModels();
std::vector<std::string>& RecordedTables();
void ClearRecords();

// Readable forms used in the records.
std::string DescribeChain(const ProgramChain& chain, int index);
std::string DescribeList(const PgcList& list);
std::string DescribeVideo(const DomainAttributes& attributes);

}  // namespace tesseltest
