// The program's start-up, for each backend's main(): create the three
// windows, run the message loop, show what escapes it. Returns 0.
#pragma once

int zunoMain();
