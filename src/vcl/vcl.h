// The whole form layer for a program's units.
#pragma once

#include "backend.h"
#include "classes.h"
#include "controls.h"
#include "dialog_seam.h"
#include "dialogs.h"
#include "extctrls.h"
#include "forms.h"
#include "menus.h"
#include "stdctrls.h"
#include "sysutils.h"
