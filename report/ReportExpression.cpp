#include "ReportExpression.h"
