/*
 * Defines the one CurOperator object, starting with its struct's default values.
 */
#include "shell/operator.h"

TsOperator CurOperator;
