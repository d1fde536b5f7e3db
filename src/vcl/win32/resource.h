// Resource names and the first command ids of the Win32 program.
#pragma once

#define ZUNO_MAIN_ICON "MAINICON"
#define ZUNO_EMBLEM_BITMAP "EMBLEM"
#define ZUNO_ABOUT_BITMAP "ABOUT"

// Menu items and controls are numbered from these; below them lie IDOK
// and IDCANCEL, which the dialog keys send.
#define ZUNO_FIRST_MENU_ID 100
#define ZUNO_FIRST_CONTROL_ID 1000
