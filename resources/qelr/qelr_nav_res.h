/* Resource ids of the navigator, the property view and the details list. */
#ifndef QELR_NAV_RES_H
#define QELR_NAV_RES_H

/* The navigator's picture strip: 20 pictures of 13 x 13 pixels. */
#define IDB_NAV_PICTURES           180

#define IDS_NAV_ROOT               105
#define IDS_DETAILS_COLUMNS_ROOT   170
#define IDS_DETAILS_COLUMNS_NODE   171
#define IDS_DETAILS_COLUMNS_PRODUCT 172
#define IDS_BANNER_TEXT            203
#define IDS_NAV_REFRESHING         239
#define IDS_BANNER_CONNECTED_AS    262
#define IDS_BANNER_ADMIN_MODE      263
#define IDS_FORMATTED_YES          57638
#define IDS_FORMATTED_NO           57639

#endif
