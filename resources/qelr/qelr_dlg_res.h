/* Resource ids of the operation dialogs, the progress dialogs and View
   Formatted Data (included by qelr_res.h). */
#ifndef QELR_DLG_RES_H
#define QELR_DLG_RES_H

/* Dialogs. */
#define IDD_QEL_DISCOVERY           153
/* Dialog ids may repeat string ids because the resource type is part of the lookup: 178 is both
   IDD_QEL_DELETE_COLLECTION and IDS_FORMAT_RUN_COLUMNS, and 194 is both IDD_QEL_VIEW_FORMATTED and
   IDS_DELETE_FORMATTED_PROGRESS. A string load given the dialog's name still compiles and fetches
   the other text. */
#define IDD_QEL_ADVANCED_FORMAT     156
#define IDD_QEL_PREFERENCES         158
#define IDD_QEL_PROGRESS            159
#define IDD_QEL_DELETE_COLLECTION   178
#define IDD_QEL_VIEW_FORMATTED      194

/* Delete Collection. */
#define IDC_QEL_DELETE_FORMATTED_BOX 1117
#define IDC_QEL_DELETE_ADVANCED     1144
#define IDC_QEL_DELETE_FILES_BOX    1145
#define IDC_QEL_DELETE_LIST         1146
#define IDC_QEL_DELETE_PROMPT       1147
#define IDC_QEL_DELETE_ICON         1148
/* Discovery. */
#define IDC_QEL_DISCOVERY_LIST      1081
#define IDC_QEL_DISCOVERY_SELECT_ALL 1085
#define IDC_QEL_DISCOVERY_CLEAR_ALL 1086
/* Preferences, Format, Advanced Formatting Options. */
#define IDC_QEL_PREF_USER           1010
#define IDC_QEL_PREF_PASSWORD       1011
/* 1014 and 1015 are also the user and password labels of the wizard's format page, but the edits
   differ (1010 and 1011 here, 1045 and 1051 there), so code for one cannot take over the other's
   edit ids. */
#define IDC_QEL_PREF_USER_LABEL     1014
#define IDC_QEL_PREF_PASSWORD_LABEL 1015
#define IDC_QEL_PREF_COMMIT_SPIN    1018
#define IDC_QEL_PREF_COMMIT         1019
#define IDC_QEL_PREF_PARTIAL        1041
#define IDC_QEL_PREF_SERVICE        1110
#define IDC_QEL_PREF_OVERRIDE       1116
#define IDC_QEL_ADVANCED_YES        1047
#define IDC_QEL_ADVANCED_NO         1048
/* Progress dialogs. */
#define IDC_QEL_PROGRESS_BAR        1107
#define IDC_QEL_PROGRESS_RESULTS    1108
/* View Formatted Data. */
#define IDC_QEL_VIEW_LIST           1180

/* The framework's help command (ID_HELP) as a button. */
#define IDC_QEL_HELP_BUTTON         57670

/* Strings. */
#define IDS_DISCOVERY_COLUMNS       176
/* These strings share one number space with those of the other headers that qelr_res.h includes,
   so a new id has to be checked against them too; 191, for instance, is taken by
   IDS_DELETE_FILES_CAPTION in qelr_app_res.h. */
#define IDS_FORMAT_RUN_COLUMNS      178
#define IDS_ADVANCED_EXPANDED       188
#define IDS_ADVANCED_COLLAPSED      189
#define IDS_NODE_STATUS_UNKNOWN     190
#define IDS_DISCOVERY_PROGRESS      192
#define IDS_DELETE_FILES_PROGRESS   193
#define IDS_DELETE_FORMATTED_PROGRESS 194
#define IDS_PROCESSING_COMPLETE     195
#define IDS_DELETE_FORMATTED_PROMPT 197
#define IDS_DELETE_COLLECTION_PROMPT 198
#define IDS_DELETE_COLLECTION_PROGRESS 242
#define IDS_DELETE_FILES_INTERRUPTED 245
#define IDS_DELETE_FORMATTED_INTERRUPTED 246
#define IDS_DELETE_COLLECTION_INTERRUPTED 247
#define IDS_DELETE_COLLECTION_WARNING 249
#define IDS_DELETE_COLLECTION_CAPTION 250
#define IDS_JOB_CREATE_FAILED       265
#define IDS_JOB_CREATE_HINT         266

#endif
