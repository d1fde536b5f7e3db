// The inputs a run names, tried before any password is asked for: a typo
// in a file name is told at once, not after the password has been typed.
#pragma once

#include <string>
#include <vector>

// Reports each file that cannot be opened and takes it out of files; "-"
// and streams such as FIFOs stay (opening one would take its writer's
// data). Gives exitOk when every file stays, else the exit status of the
// failures.
int keepOpenableInputs(std::vector<std::string>& files);
