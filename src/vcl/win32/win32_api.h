// <windows.h> with the common controls and dialogs and OLE's drag and drop,
// for the backend's own units. Include it before the layer's headers: the
// layer has a MessageBox of its own, which the system's macro would rename.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <ole2.h>
#include <shellapi.h>

#undef MessageBox
