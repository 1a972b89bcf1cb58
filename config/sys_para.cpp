/*
 * Holds the single definitions of the system parameters and brand label.
 */
#include "config/sys_para.h"

TSysPara SysPara;
QString BrandLabel;
