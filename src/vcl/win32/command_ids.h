// The first command ids the Win32 backend hands out.
#pragma once

// Menu items and controls are numbered from these; below them lie IDOK
// and IDCANCEL, which the dialog keys send.
#define ZUNO_FIRST_MENU_ID 100
#define ZUNO_FIRST_CONTROL_ID 1000
