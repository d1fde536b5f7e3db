// The program's icon and pictures handed to the form layer by name; called
// before the backend is made, by the program and by the tests that show
// the real windows.
#pragma once

void registerProgramAssets();
