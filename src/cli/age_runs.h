// The name an upgrade writes; the move itself is the job's (job/upgrade.h).
#pragma once

#include <string>

// dopis.txt.kry -> dopis.txt.age; a name without .kry gets .age added.
std::string upgradedFileName(const std::string& name);
