/* Resource ids of the trace manager's language resource library. */
#ifndef QELR_RES_H
#define QELR_RES_H

#include "qelr_nav_res.h"
#include "qelr_app_res.h"
#include "qelr_doc_res.h"
#include "qelr_facil_res.h"
#include "qelr_sheet_res.h"
#include "qelr_dlg_res.h"
#include "qelr_wizard_res.h"

/* A source that includes this header gets the ids of the seven headers above together with the
   shared strings below. The strings end up in one library, so their numbers must differ across
   these headers as well. */
#define IDS_ERROR_LOADING_MESSAGE 153
#define IDS_APP_CAPTION           165
#define IDS_TIME_AM               214
#define IDS_TIME_PM               215
#define IDS_DISCOVERY_ERROR       223

#define IDS_FORMAT_PARTIAL        155
#define IDS_NO                    157
#define IDS_FORMAT_FULL           156
#define IDS_JOB_SCRIPT            163
#define IDS_LINE_END              166
#define IDS_STATUS_CREATED        179
/* The seven status texts fill 179 to 185 without a gap; 178 is IDS_FORMAT_RUN_COLUMNS, so the run
   cannot be extended downwards. */
#define IDS_STATUS_RUNNING        180
#define IDS_STATUS_COMPLETED      181
#define IDS_STATUS_STOPPING       182
#define IDS_STATUS_STOPPED        183
#define IDS_STATUS_DELETING_FILES 184
#define IDS_STATUS_DELETED_FILES  185
#define IDS_JOB_TRACE             204
#define IDS_JOB_STOP              205
#define IDS_JOB_FORMAT            206
#define IDS_JOB_DELETE_FILES      207
#define IDS_JOB_DELETE_FORMATTED  208
#define IDS_JOB_UNKNOWN           209
#define IDS_UNKNOWN               217
#define IDS_PROGRESS_SUBMITTED    224
#define IDS_PROGRESS_STARTED      225
#define IDS_PROGRESS_COMPLETED    226
#define IDS_PROGRESS_FAILED       227
#define IDS_LIMITS_READ_ERROR     269

#endif
