#include "core/code_result.h"

TCodeResult CodeResult;
