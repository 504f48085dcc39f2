#include "Fr3File.h"
