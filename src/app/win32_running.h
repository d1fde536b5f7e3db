// zuno.exe tells the installer that it runs: the installer and the
// uninstaller look for these names (packaging/windows/NSIS.template.in)
// before they touch a file. zuno-cli.exe holds the same names.
#pragma once

// Creates the names for as long as the process lives.
void announceRunning();
