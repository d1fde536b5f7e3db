#include "windows1250.h"
