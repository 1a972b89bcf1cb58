/*
 * Defines PrnInfor, one object that lives as long as the program.
 */
#include "printing/prn_infor.h"

TPrnInfor PrnInfor;
