#include "ReportRunner.h"
