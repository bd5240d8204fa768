/*
 * Defines the one global XUtils instance that the header declares extern.
 */
#include "xlib/Xutils.h"

XUtils xUtils;
