// String resources of the session metadata library: the dictionary SQL
// that it runs and that a client may load through the framework's
// resource chain.
#ifndef HLXMETA_RES_H
#define HLXMETA_RES_H

#define IDS_HLX_SESSION_COLUMNS 1113
#define IDS_HLX_STATISTIC_NAMES 1114
#define IDS_HLX_AUDIT_ACTIONS 1115
#define IDS_HLX_PLAN_TABLE_COLUMNS 1116
#define IDS_HLX_VERSION 1117
#define IDS_HLX_END_OF_QUERIES 1118
#define IDS_HLX_STATISTIC_CLASSES 1119
#define IDS_HLX_CATALOGUE 1120
#define IDS_HLX_PLAN_TABLE 1121

#endif
