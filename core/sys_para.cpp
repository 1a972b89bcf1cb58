#include "core/sys_para.h"

TSysPara SysPara;
QString BrandLabel;
