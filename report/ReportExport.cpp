#include "ReportExport.h"
