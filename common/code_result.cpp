/*
 * Defines the global CodeResult object, one instance for the whole program.
 */
#include "common/code_result.h"

TCodeResult CodeResult;
