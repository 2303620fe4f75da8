/* adu: the database call interface.  A procedural interface in C over the
 * database stand-in (platform/sql): a logon area and a host area per
 * session, a cursor area per cursor, and one call per role:
 *
 *   log on / log off / commit / roll back      adu_logon, adu_logoff, adu_commit, adu_rollback
 *   open / close a cursor                      adu_open_cursor, adu_close_cursor
 *   parse a statement                          adu_parse
 *   bind a value to :n                         adu_bind_by_number
 *   describe / define a select-list item       adu_describe, adu_define
 *   execute; execute and fetch; fetch          adu_execute, adu_execute_fetch, adu_fetch
 *   render a return code as text               adu_error_text
 *
 * Every call answers 0 for success or a return code, which it also leaves
 * in the rc field of the area it worked on (the cursor area for cursor
 * calls, the logon area for the others).  The codes are the server's
 * (qelsql.h): 1403 ends the rows of a fetch, 1007 answers a describe or
 * define past the last select-list item, 1017 a refused logon, 942 a
 * missing table, and so on; adu_error_text renders any of them as
 * "ADU-nnnnn: text", with the server's own words when the code is the
 * session's last failure.
 *
 * Binds and defines are by reference: a bind's value is read from its
 * address when the statement executes, a define's buffer is written at each
 * fetch, so both must stay valid (and unmoved) until then.  Per fetched
 * column the interface writes a return code (0, 1405 for NULL, 1406 for a
 * value cut to fit the buffer), the returned length and, when given, the
 * indicator (0, -1 for NULL, the full length when cut).  NULL delivers 0 or
 * the empty text; a cut value also fails the fetch with 1406, so a text is
 * never cut silently.  Describe reports a text column's declared width as
 * its display size, so a buffer of that size plus the terminator holds
 * every value.
 *
 * Areas are the caller's memory; the interface keeps its state behind
 * them.  An area serves one thread at a time; different sessions may run on
 * different threads.  Logging off rolls back what is not committed and
 * closes the session's cursors' statements (their areas then answer 1012
 * until closed).
 */
#ifndef ADU_H
#define ADU_H

#ifdef __cplusplus
extern "C" {
#endif

#define ADU_SUCCESS 0
#define ADU_UNIQUE_VIOLATED 1   /* a row with this key exists already */
#define ADU_NO_SUCH_ITEM 1007   /* describe or define past the last select-list item */
#define ADU_NO_DATA 1403        /* no more rows */
#define ADU_COLUMN_NULL 1405    /* column return code: the value is NULL */
#define ADU_COLUMN_TRUNCATED 1406 /* column return code: the value was cut to fit */

/* Types of bound values and define buffers. */
#define ADU_TYPE_INTEGER 3   /* signed integer; size 1, 2, 4 or 8 */
#define ADU_TYPE_FLOAT 4     /* floating point; size 4 or 8 */
#define ADU_TYPE_STRING 5    /* text ended by a zero byte; the size counts the terminator (-1 on bind: up to it) */
#define ADU_TYPE_RAW 23      /* bytes; the size is their number (a define: the room) */

/* Database types that adu_describe reports. */
#define ADU_DBTYPE_TEXT 1
#define ADU_DBTYPE_NUMBER 2
#define ADU_DBTYPE_RAW 23

/* Where the interface keeps a session; 256 bytes (aligned for pointers)
 * that live as long as the logon area that refers to them. */
typedef struct AduHostArea {
    unsigned long long opaque[32];
} AduHostArea;

/* One session, 64 bytes. */
typedef struct AduLogonArea {
    unsigned short rc;          /* return code of the last session call */
    unsigned short reserved0;
    unsigned int reserved1;
    AduHostArea* host;          /* set by adu_logon */
    unsigned char reserved[48];
} AduLogonArea;

/* One cursor, 64 bytes. */
typedef struct AduCursorArea {
    unsigned short rc;          /* return code of the last call on the cursor */
    unsigned short reserved0;
    unsigned int rpc;           /* rows processed: changed by the last execute, or fetched so far */
    void* cursor;               /* the interface's cursor while open */
    unsigned char reserved[48];
} AduCursorArea;

/* Logs on with "user/password@service" (connect_length -1: up to the
 * terminator).  A password given separately (not null, length not 0)
 * replaces the one in the text; audit is not used.  The caller passes its
 * own logon and host areas. */
int adu_logon(AduLogonArea* lda, AduHostArea* hda, const char* connect, int connect_length,
              const char* password, int password_length, int audit);
int adu_logoff(AduLogonArea* lda);
int adu_commit(AduLogonArea* lda);
int adu_rollback(AduLogonArea* lda);

/* Opens a cursor on the session; the reserved arguments are not used (the
 * callers pass none, -1, -1, none, -1). */
int adu_open_cursor(AduCursorArea* cda, AduLogonArea* lda, const char* reserved1, int reserved2, int reserved3,
                    const char* reserved4, int reserved5);
int adu_close_cursor(AduCursorArea* cda);

/* Parses one statement (sql_length -1: up to the terminator).  Errors show
 * at once whatever deferred says; language is not used. */
int adu_parse(AduCursorArea* cda, const char* sql, int sql_length, int deferred, int language);

/* Binds :position to the value at data (read at execute).  An indicator of
 * -1 binds NULL.  scale and the format arguments are not used. */
int adu_bind_by_number(AduCursorArea* cda, int position, const void* data, int size, int type, int scale,
                       const short* indicator, const char* format, int format_length, int format_type);

/* Describes select-list item position (1-based).  name receives at most
 * *name_length characters, not terminated, and *name_length their number.
 * precision, scale and null_ok may be null. */
int adu_describe(AduCursorArea* cda, int position, int* db_size, short* db_type, char* name, int* name_length,
                 int* display_size, short* precision, short* scale, short* null_ok);

/* Defines the buffer that select-list item position is fetched into.
 * indicator, returned_length and column_rc may be null. */
int adu_define(AduCursorArea* cda, int position, void* buffer, int size, int type, int scale, short* indicator,
               const char* format, int format_length, int format_type, unsigned short* returned_length,
               unsigned short* column_rc);

int adu_execute(AduCursorArea* cda);
/* Executes and fetches the first row; rows must be 1, cancel and exact 0. */
int adu_execute_fetch(AduCursorArea* cda, int rows, int cancel, int exact);
int adu_fetch(AduCursorArea* cda);

/* Writes the text of return code rc, "ADU-nnnnn: ...", into buffer (size
 * bytes, always terminated); answers the length written. */
int adu_error_text(const AduLogonArea* lda, int rc, char* buffer, int size);

#ifdef __cplusplus
}
#endif

#endif
