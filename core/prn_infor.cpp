/*
 * Defines the one PrnInfor object, which starts with the header's defaults.
 */
#include "core/prn_infor.h"

TPrnInfor PrnInfor;
