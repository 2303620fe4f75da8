/* String ids of the facility definition editor's model. */
#ifndef QELR_FACIL_RES_H
#define QELR_FACIL_RES_H

/* Names of the standard items 129 to 149: IDS_FACIL_ITEM_FIRST + (number - 129). */
#define IDS_FACIL_ITEM_FIRST          512
/* The range holds 21 ids, one per item number: 149 gives 512 + 20 = 532, the last, and 140 gives
   523. The formula has no bounds of its own, so a number below 129 or above 149 must be kept out
   before it is applied, and the strings have to stay consecutive and in item order. */
#define IDS_FACIL_ITEM_LAST           532

#define IDS_FACIL_ALL_SET             5172
/* The difference texts are interleaved with the data type texts further down (5183, 5185, 5186,
   5188 and 5190 belong to types 2 to 6), so the gaps in this run are not free. */
#define IDS_FACIL_DIFF_TYPE           5179
#define IDS_FACIL_DIFF_USAGE          5180
#define IDS_FACIL_DIFF_NAME           5181
#define IDS_FACIL_DIFF_HEADER         5182
#define IDS_FACIL_DIFF_WIDTH          5184
#define IDS_FACIL_DIFF_SIZE           5187
#define IDS_FACIL_DIFF_FLAGS          5189
#define IDS_FACIL_DIFF_COMMENT        5191
#define IDS_FACIL_DIFF_INTRO          5194
#define IDS_FACIL_DIFF_DEFAULT        5195
#define IDS_FACIL_ITEM_DISPLAY        5196
#define IDS_FACIL_EVENT_DISPLAY       5197
#define IDS_FACIL_ALL_SET_PATH        5198
/* The name the item difference report gives the built-in definition of a
   standard item that no file defined. */
#define IDS_FACIL_BUILT_IN            5240
/* The failure text of a set whose file exists but was not read, written
   or chosen by the user in this run. */
#define IDS_FACIL_FILE_EXISTS         5241

/* The editor's page and dialog texts. */
#define IDS_FACIL_ITEM_ADD_CAPTION    5151
#define IDS_FACIL_ITEM_VIEW_CAPTION   5152
#define IDS_FACIL_ITEM_EDIT_CAPTION   5153
#define IDS_FACIL_ITEM_HDR_CAPTION    5154
#define IDS_FACIL_EXACT_LENGTH        5155
#define IDS_FACIL_MAX_LENGTH          5156
#define IDS_FACIL_POINT_ADD_CAPTION   5157
#define IDS_FACIL_POINT_EDIT_CAPTION  5158
#define IDS_FACIL_USER_ITEMS          5159
#define IDS_FACIL_FDF_FILTER          5160
#define IDS_FACIL_EVENT_ITEMS_LABEL   5162
/* Differs from the control IDC_FACIL_SET_ITEMS_LABEL (5100) only in its prefix. Both are plain
   integers, so the compiler does not catch one used for the other. */
#define IDS_FACIL_SET_ITEMS_LABEL     5163
#define IDS_FACIL_ITEMS_SUFFIX        5164
#define IDS_FACIL_SET_ITEMS_SUFFIX    5165
#define IDS_FACIL_SET_ADD_CAPTION     5166
#define IDS_FACIL_SET_EDIT_CAPTION    5167
#define IDS_FACIL_ALL_ITEMS           5168
#define IDS_FACIL_ALL_EVENTS          5169
#define IDS_FACIL_DUR_ADD_CAPTION     5170
#define IDS_FACIL_DUR_EDIT_CAPTION    5171
/* 5173 and 5174, just below this number, are the product create and edit captions in
   qelr_app_res.h, so the two headers share this stretch of string ids. */
#define IDS_FACIL_SAVE_PRODUCT_AS     5175
#define IDS_FACIL_SAVE_SET_AS         5176
/* Data type texts 1 to 8 (the numbers 5183 and 5186 are also control ids). */
#define IDS_FACIL_TYPE_1              5178
/* The eight type texts are not consecutive, so a type number has to be mapped to its id case by
   case: 5178 + 1 is 5179, which is IDS_FACIL_DIFF_TYPE and not the text of type 2. */
#define IDS_FACIL_TYPE_2              5183
#define IDS_FACIL_TYPE_3              5185
#define IDS_FACIL_TYPE_4              5186
#define IDS_FACIL_TYPE_5              5188
#define IDS_FACIL_TYPE_6              5190
#define IDS_FACIL_TYPE_7              5192
#define IDS_FACIL_TYPE_8              5203
#define IDS_FACIL_FIELD_HEADER        5199
#define IDS_FACIL_FIELD_NAME          5200
#define IDS_FACIL_FIELD_REPORT_HEADER 5201
#define IDS_FACIL_FIELD_PATH          5202
#define IDS_FACIL_FORMAT_DECIMAL      5204
#define IDS_FACIL_FORMAT_HEX          5205
#define IDS_FACIL_FORMAT_OCTAL        5206
#define IDS_FACIL_FORMAT_TEXT         5207
#define IDS_FACIL_FORMAT_FLOAT        5208

/* Pages and dialogs. */
#define IDD_FACIL_GENERAL             501
#define IDD_FACIL_ITEMS               502
#define IDD_FACIL_EVENTS              503
#define IDD_FACIL_CLASSES             504
#define IDD_FACIL_ITEM                505
#define IDD_FACIL_POINT_EVENT         506
#define IDD_FACIL_DURATION_EVENT      507
#define IDD_FACIL_EVENT_SET           508
#define IDD_FACIL_MSB                 511

/* Items page. */
#define IDC_FACIL_ITEMS_EDIT          5012
/* Control ids are unique across the pages and dialogs of this editor, unlike those of the
   collection wizard, so a new control should take a number that no other group below uses. */
#define IDC_FACIL_ITEMS_REMOVE        5013
#define IDC_FACIL_ITEMS_ADD           5014
#define IDC_FACIL_ITEMS_MSB           5015
#define IDC_FACIL_ITEMS_LIST          5020
/* Item dialog. */
#define IDC_FACIL_ITEM_NUMBER         5004
#define IDC_FACIL_ITEM_LENGTH         5005
#define IDC_FACIL_ITEM_HEADER         5007
#define IDC_FACIL_ITEM_WIDTH          5008
/* Cancel and OK have ids of their own instead of IDCANCEL and IDOK. The dialog manager turns
   Escape into IDCANCEL, so that key does not arrive as a click on 5036; the same holds for the
   point and duration event dialogs. */
#define IDC_FACIL_ITEM_CANCEL         5036
#define IDC_FACIL_ITEM_OK             5037
#define IDC_FACIL_ITEM_LENGTH_LABEL   5043
#define IDC_FACIL_ITEM_USAGE          5051
#define IDC_FACIL_ITEM_TYPE           5052
#define IDC_FACIL_ITEM_FORMAT         5053
#define IDC_FACIL_ITEM_PRINTABLE      5054
#define IDC_FACIL_ITEM_CRLF           5055
#define IDC_FACIL_ITEM_NAME           5134
#define IDC_FACIL_ITEM_COMMENT        5186
/* MSB dialog. */
#define IDC_FACIL_MSB_PRODUCT         5002
#define IDC_FACIL_MSB_FACILITY        5006
/* Events page. */
#define IDC_FACIL_EVENTS_EDIT         5001
#define IDC_FACIL_EVENTS_LIST         5022
#define IDC_FACIL_EVENTS_REMOVE       5026
#define IDC_FACIL_EVENTS_ADD_POINT    5031
#define IDC_FACIL_EVENTS_ADD_DURATION 5033
/* Point event dialog. */
#define IDC_FACIL_PT_UP               5009
#define IDC_FACIL_PT_DOWN             5011
#define IDC_FACIL_PT_ITEMS            5016
#define IDC_FACIL_PT_NAME             5060
#define IDC_FACIL_PT_NUMBER           5061
#define IDC_FACIL_PT_REPORT_HEADER    5062
#define IDC_FACIL_PT_COMMENT          5063
#define IDC_FACIL_PT_AVAILABLE        5064
#define IDC_FACIL_PT_OK               5067
#define IDC_FACIL_PT_CANCEL           5068
#define IDC_FACIL_PT_ADD              5149
#define IDC_FACIL_PT_REMOVE           5150
/* Duration event dialog. */
#define IDC_FACIL_DUR_NAME            5072
#define IDC_FACIL_DUR_NUMBER          5073
#define IDC_FACIL_DUR_REPORT_HEADER   5074
#define IDC_FACIL_DUR_COMMENT         5075
#define IDC_FACIL_DUR_AVAILABLE       5077
#define IDC_FACIL_DUR_ADD_BOTH        5078
#define IDC_FACIL_DUR_START           5083
#define IDC_FACIL_DUR_END             5084
#define IDC_FACIL_DUR_ADD_START       5087
#define IDC_FACIL_DUR_ADD_END         5088
#define IDC_FACIL_DUR_OK              5090
#define IDC_FACIL_DUR_CANCEL          5091
#define IDC_FACIL_DUR_REMOVE          5098
/* The four move buttons take numbers from the string stretch: 5183, 5185, 5190 and 5192 are also
   the texts of types 2, 3, 6 and 7. Strings and controls are looked up separately, but a string
   load given one of these ids yields a type text rather than an error. */
#define IDC_FACIL_DUR_START_UP        5183
#define IDC_FACIL_DUR_START_DOWN      5185
#define IDC_FACIL_DUR_END_UP          5190
#define IDC_FACIL_DUR_END_DOWN        5192
/* General page. */
#define IDC_FACIL_GEN_PRODUCT         5018
#define IDC_FACIL_GEN_VERSION         5021
#define IDC_FACIL_GEN_FACILITY        5024
#define IDC_FACIL_GEN_VENDOR          5028
#define IDC_FACIL_GEN_COMMENT         5030
/* Event Sets page. */
#define IDC_FACIL_SETS_LIST           5029
/* Numbers do not group by page: 5032 and 5034 here lie around 5033, the Add Duration button of the
   Events page, and 5030 is the General page's comment. Go by the name, not by a numeric range. */
#define IDC_FACIL_SETS_ADD            5032
#define IDC_FACIL_SETS_EDIT           5034
#define IDC_FACIL_SETS_REMOVE         5035
/* Event-set dialog. */
#define IDC_FACIL_SET_NAME            5094
#define IDC_FACIL_SET_AVAIL_EVENTS    5099
#define IDC_FACIL_SET_ITEMS_LABEL     5100
#define IDC_FACIL_SET_EVENTS          5102
#define IDC_FACIL_SET_ADD_EVENTS      5103
#define IDC_FACIL_SET_REMOVE_EVENTS   5104
#define IDC_FACIL_SET_RECORDED_LABEL  5105
#define IDC_FACIL_SET_AVAIL_ITEMS     5107
#define IDC_FACIL_SET_ADD_ITEMS       5111
#define IDC_FACIL_SET_REMOVE_ITEMS    5114
#define IDC_FACIL_SET_PATH            5118
#define IDC_FACIL_SET_RECORDED        5119
#define IDC_FACIL_SET_BROWSE          5122

#endif
