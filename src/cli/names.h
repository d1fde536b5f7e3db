// File names as zuno-cli hands them to the engines: absolute, the current
// folder joined and "." and ".." resolved by the text alone (a link is not
// followed), as the windowed program's file dialog gives them. The output
// rules then see the same names from both fronts.
#pragma once

#include <string>

// name itself when it is empty or the current folder cannot be told.
std::string absoluteName(const std::string& name);
