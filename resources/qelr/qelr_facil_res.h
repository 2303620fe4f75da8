/* String ids of the facility definition editor's model. */
#ifndef QELR_FACIL_RES_H
#define QELR_FACIL_RES_H

/* Names of the standard items 129 to 149: IDS_FACIL_ITEM_FIRST + (number - 129). */
#define IDS_FACIL_ITEM_FIRST          512
#define IDS_FACIL_ITEM_LAST           532

#define IDS_FACIL_ALL_SET             5172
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

#endif
