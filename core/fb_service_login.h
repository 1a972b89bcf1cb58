#pragma once
#include "platform/fb_services.h"

// Who runs Firebird's services for this program: the embedded engine, or the server it is
// connected through, as the connection itself was opened.
FbServiceLogin FirebirdServiceLogin();
