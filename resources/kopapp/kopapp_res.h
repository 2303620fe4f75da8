/* Resource ids of the standalone viewer host KOPAPP. */
#ifndef KOPAPP_RES_H
#define KOPAPP_RES_H

/* Numbers need to be unique only within one resource type, and the strings, dialogs, controls and
   the command below each keep to a separate range. */
#define IDS_KOP_OLE_INIT_FAILED     100
#define IDS_KOP_LOGON_NEEDED        101
#define IDS_KOP_CONNECT_FAILED      102
#define IDS_KOP_NO_COLLECTIONS      103

#define IDD_KOP_ABOUTBOX            2100
#define IDR_KOP_MAINFRAME           2101
#define IDD_KOP_LOGIN               2102

#define IDC_KOP_USER                1012
#define IDC_KOP_PASSWORD            1013
#define IDC_KOP_SERVICE             1014

#define ID_KOP_OPEN_COLLECTION      35700

#endif
