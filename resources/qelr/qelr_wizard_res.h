/* Resource ids of the collection wizard (included by qelr_res.h). */
#ifndef QELR_WIZARD_RES_H
#define QELR_WIZARD_RES_H

/* Every page: the title placeholder and the side picture's frame. */
#define IDC_QEL_WIZARD_TITLE           1124
/* Pages can repeat these two ids because a control id has to be unique only within its own dialog;
   a lookup through a page's window finds that page's control. */
#define IDC_QEL_WIZARD_PICTURE         1042

/* The pages' dialogs (the jumps between pages answer these ids). */
#define IDD_QEL_WIZARD_INTRO           141
/* The pages are listed in step order, which is not numeric order, so the next page cannot be found
   by adding one: after the node page (143) come the homes (152), while 144 is the event-set page. */
#define IDD_QEL_WIZARD_NODE            143
#define IDD_QEL_WIZARD_HOMES           152
#define IDD_QEL_WIZARD_EVENTSETS       144
#define IDD_QEL_WIZARD_USERS           190
#define IDD_QEL_WIZARD_WAITS           193
#define IDD_QEL_WIZARD_OUTPUT          147
#define IDD_QEL_WIZARD_SCHEDULE        149
#define IDD_QEL_WIZARD_FORMAT          148
#define IDD_QEL_WIZARD_SUMMARY         151

/* Step 1: the node list.  Step 2: the caption, homes and products. */
#define IDC_QEL_WIZARD_NODE_LIST       1050
#define IDC_QEL_WIZARD_HOMES_CAPTION   1152
#define IDC_QEL_WIZARD_HOME_BOX        1110
#define IDC_QEL_WIZARD_PRODUCTS        1060

/* Step 3: the event-set chooser and the description. */
#define IDC_QEL_WIZARD_EVENTSET_LIST   1105
#define IDC_QEL_WIZARD_EVENTSET_TEXT   1149

/* Steps 4 and 5: the limit pages. */
#define IDC_QEL_LIMIT_TITLE            1160
/* One set of control ids serves two templates, IDD_QEL_WIZARD_USERS and IDD_QEL_WIZARD_WAITS, so a
   control renumbered here changes for both pages. */
#define IDC_QEL_LIMIT_CHECK            1117
#define IDC_QEL_LIMIT_TEXT             1177
#define IDC_QEL_LIMIT_USER_LABEL       1168
#define IDC_QEL_LIMIT_USER             1003
#define IDC_QEL_LIMIT_PASSWORD_LABEL   1169
#define IDC_QEL_LIMIT_PASSWORD         1004
#define IDC_QEL_LIMIT_SHOW             1165
#define IDC_QEL_LIMIT_PROMPT           1170
#define IDC_QEL_LIMIT_SERVICE_LABEL    1171
#define IDC_QEL_LIMIT_SERVICE          1005
#define IDC_QEL_LIMIT_LIST             1166
#define IDC_QEL_LIMIT_SELECT_ALL       1167

/* Step 6: the output page. */
#define IDC_QEL_OUTPUT_NAME            1003
/* 1003 and 1004 are also the user and password edits of the limit pages, and 1003 is the summary's
   placeholder too, so an id alone does not tell which page a control is on. */
#define IDC_QEL_OUTPUT_RESULTS         1004
#define IDC_QEL_OUTPUT_DESCRIPTION     1046

/* Step 7: the schedule page. */
#define IDC_QEL_SCHEDULE_RUN_NOW       1047
#define IDC_QEL_SCHEDULE_HOURS         1076
/* The spins are not numbered in the order of their edits: hours has 1057 and minutes 1056, though
   the edits are 1076 and 1077. */
#define IDC_QEL_SCHEDULE_HOURS_SPIN    1057
#define IDC_QEL_SCHEDULE_MINUTES       1077
#define IDC_QEL_SCHEDULE_MINUTES_SPIN  1056
#define IDC_QEL_SCHEDULE_MAXIMUM       1005
#define IDC_QEL_SCHEDULE_MAXIMUM_SPIN  1058
#define IDC_QEL_SCHEDULE_ADVANCED      1049

/* Step 8: the format page. */
#define IDC_QEL_FORMAT_YES             1064
#define IDC_QEL_FORMAT_NO              1067
#define IDC_QEL_FORMAT_DATABASE_LABEL  1013
#define IDC_QEL_FORMAT_DATABASE        1052
#define IDC_QEL_FORMAT_USER_LABEL      1014
#define IDC_QEL_FORMAT_USER            1045
#define IDC_QEL_FORMAT_PASSWORD_LABEL  1015
#define IDC_QEL_FORMAT_PASSWORD        1051
#define IDC_QEL_FORMAT_OVERRIDE        1123
/* Same number as IDC_QEL_SCHEDULE_ADVANCED (1049), so a click has to be handled by its own page; a
   handler shared by both would see identical commands. */
#define IDC_QEL_FORMAT_ADVANCED        1049

/* The summary: the text's placeholder, the text, the title placeholder. */
#define IDC_QEL_SUMMARY_PLACEHOLDER    1003
#define IDC_QEL_SUMMARY_TEXT           107
#define IDC_QEL_SUMMARY_TITLE          1130

/* The chooser's diamond (16 x 20, magenta ground); the pages' side
   pictures (157 x 204). */
#define IDB_QEL_EVENTSET_DIAMOND       144
/* No fixed offset links a picture to its page: the users page is dialog 190 with picture 187, the
   waits page dialog 193 with picture 188. */
#define IDB_QEL_WIZARD_INTRO           140
#define IDB_QEL_WIZARD_NODE            172
#define IDB_QEL_WIZARD_HOMES           170
#define IDB_QEL_WIZARD_EVENTSETS       169
#define IDB_QEL_WIZARD_USERS           187
#define IDB_QEL_WIZARD_WAITS           188
#define IDB_QEL_WIZARD_OUTPUT          171
#define IDB_QEL_WIZARD_SCHEDULE        167
#define IDB_QEL_WIZARD_FORMAT          168
#define IDB_QEL_WIZARD_SUMMARY         166

/* The pages' titles. */
#define IDS_QEL_WIZARD_TITLE_INTRO     231
#define IDS_QEL_WIZARD_TITLE_NODE      232
#define IDS_QEL_WIZARD_TITLE_HOMES     229
#define IDS_QEL_WIZARD_TITLE_EVENTSETS 234
#define IDS_QEL_WIZARD_TITLE_USERS     251
#define IDS_QEL_WIZARD_TITLE_WAITS     256
#define IDS_QEL_LIMIT_SELECT_ALL       254
#define IDS_QEL_LIMIT_MODIFY           255
#define IDS_QEL_WIZARD_TITLE_OUTPUT    228
#define IDS_QEL_OUTPUT_EXTENSION       140
/* With this string, 61204 to 61220 are all taken, the others by the summary texts below, so a
   further text needs a number outside that run. */
#define IDS_QEL_OUTPUT_NAME_CHARACTERS 61217
#define IDS_QEL_WIZARD_TITLE_SCHEDULE  154
#define IDS_QEL_WIZARD_TITLE_FORMAT    230
#define IDS_QEL_WIZARD_TITLE_SUMMARY   233
#define IDS_QEL_WIZARD_FINISH          216
/* 261 against 216 for IDS_QEL_WIZARD_FINISH: the same digits in another order, easily confused
   when read as bare numbers. */
#define IDS_QEL_WIZARD_SUBMIT          261
/* 152 is the number of a string, not a count of minutes. */
#define IDS_QEL_SCHEDULE_DEFAULT_MINUTES 152

/* The summary's texts (with IDS_LINE_END and the format mode words). */
#define IDS_QEL_SUMMARY_GENERAL        141
/* IDS_LINE_END and the mode words IDS_FORMAT_PARTIAL and IDS_FORMAT_FULL are defined in
   qelr_res.h, so code that builds the summary needs that header and not this one alone. */
#define IDS_QEL_SUMMARY_NAME           142
#define IDS_QEL_SUMMARY_NODE           143
#define IDS_QEL_SUMMARY_HOME           161
#define IDS_QEL_SUMMARY_EVENTS         144
#define IDS_QEL_SUMMARY_USERS          257
#define IDS_QEL_SUMMARY_WAITS          258
#define IDS_QEL_SUMMARY_SCHEDULING     145
#define IDS_QEL_SUMMARY_OUTPUT         146
#define IDS_QEL_SUMMARY_RESULTS        147
#define IDS_QEL_SUMMARY_RESULTS_MAX    148
#define IDS_QEL_SUMMARY_FORMATTING     151
#define IDS_QEL_SUMMARY_FORMAT_WHEN    149
#define IDS_QEL_SUMMARY_COMMIT         150
#define IDS_QEL_SUMMARY_FACE           158
#define IDS_QEL_SUMMARY_USER           159
#define IDS_QEL_SUMMARY_DATABASE       160
#define IDS_QEL_SUMMARY_NOW_MINUTES    61215
/* The minutes, both and hours wordings are 61215, 61204 and 61216 here, but 61220, 61218 and 61219
   for the durations, so a variant has to be chosen by name and not by an offset. */
#define IDS_QEL_SUMMARY_NOW_BOTH       61204
#define IDS_QEL_SUMMARY_NOW_HOURS      61216
#define IDS_QEL_SUMMARY_ONCE           61205
#define IDS_QEL_SUMMARY_DAYS           61206
#define IDS_QEL_SUMMARY_HOURLY         61207
#define IDS_QEL_SUMMARY_WEEKLY         61208
#define IDS_QEL_SUMMARY_MONTHLY        61209
#define IDS_QEL_SUMMARY_UNKNOWN        61210
#define IDS_QEL_SUMMARY_DURATION_MINUTES 61220
#define IDS_QEL_SUMMARY_DURATION_BOTH  61218
#define IDS_QEL_SUMMARY_DURATION_HOURS 61219
#define IDS_QEL_SUMMARY_START          61211
#define IDS_QEL_SUMMARY_END_DATE       61213
#define IDS_QEL_SUMMARY_END_BOTH       61212
#define IDS_QEL_SUMMARY_GMT            61214

#define IDS_QEL_EVENTSET_COL_EVENTSET  132
#define IDS_QEL_EVENTSET_COL_PRODUCT   138
#define IDS_QEL_EVENTSET_NONE          202

#endif
