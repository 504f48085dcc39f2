#include "uPrnReportFunction.h"
