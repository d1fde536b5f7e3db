// Resource names of the Windows program; app_assets.cpp hands them to the
// form layer by the names the forms use.
#pragma once

#define ZUNO_MAIN_ICON "MAINICON"
#define ZUNO_EMBLEM_BITMAP "EMBLEM"
#define ZUNO_EMBLEM_BITMAP_2X "EMBLEM2X"
#define ZUNO_ABOUT_BITMAP "ABOUT"
#define ZUNO_ABOUT_BITMAP_2X "ABOUT2X"
