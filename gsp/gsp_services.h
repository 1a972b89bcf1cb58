#pragma once

// The services of GSP (gsp/cert_audit.cpp): the audit states of the certificates, refreshed
// for 0 suppliers and clients, 1 suppliers, 2 clients.
void RefreshCertAudit(int kind);
