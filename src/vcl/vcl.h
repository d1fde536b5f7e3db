// The whole form layer for a program's units.
#pragma once

#include "vcl/backend.h"
#include "vcl/classes.h"
#include "vcl/controls.h"
#include "vcl/dialog_seam.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"
