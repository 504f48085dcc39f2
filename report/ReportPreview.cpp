#include "ReportPreview.h"
