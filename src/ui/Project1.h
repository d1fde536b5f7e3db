// The program's start-up, for each backend's main(): create the five
// windows, take a file named on the command line (ParamStr(1)) as the
// chosen one, run the message loop, show what escapes it. Returns 0.
#pragma once

int zunoMain();
