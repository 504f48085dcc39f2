#include "SoftSystem.h"

// Each operation forwards to its dialog unit's entry function.
