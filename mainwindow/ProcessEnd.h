#pragma once

// The ending lives with the services so that the update dialogs reach it too.
#include "core/ProcessEnd.h"
