/* Resource ids of the trace manager's language resource library. */
#ifndef QELR_RES_H
#define QELR_RES_H

#define IDS_ERROR_LOADING_MESSAGE 153
#define IDS_APP_CAPTION           165
#define IDS_TIME_AM               214
#define IDS_TIME_PM               215
#define IDS_DISCOVERY_ERROR       223

#endif
