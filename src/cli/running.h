// zuno-cli tells the installer that it runs, as zuno.exe does: on Windows
// the installer and the uninstaller wait for these names to go before they
// touch a file (packaging/windows/NSIS.template.in). Nothing on POSIX.
#pragma once

void announceRunning();
