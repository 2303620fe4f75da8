/* drox: the repository manager.  Creates the schema of a repository
 * component in the repository that a logon string names, or checks it when
 * it is there.
 *
 * The one component is "KIVO", the trace manager's: the qel_cli_ tables,
 * the read-only views qel_cli_event_set and qel_cli_product, their indexes
 * and the qel_cli_ sequences (droxschema.cpp lists them).  What is missing
 * is created in one transaction; what is there must have every column the
 * system uses, of the kind it uses (number, text, raw), or nothing is
 * changed.  A failure is also written as one line on standard error.
 *
 * The unique indexes (one node per name, one home per node and path, one
 * service per home and name, one collection per name) come with their
 * tables.  A repository whose tables were made before them gets them added,
 * each on its own; one that its rows do not allow (two rows that share the
 * key) is reported on standard error and left out, and the answer is still
 * DROX_OK: the repository works on as before and no row is changed.
 */
#ifndef DROX_H
#define DROX_H

#ifdef __cplusplus
extern "C" {
#endif

#define DROX_OK 0
#define DROX_BAD_REQUEST 1       /* option not 1, unknown component or no logon string */
#define DROX_LOGON_FAILED 2      /* the repository refused the logon */
#define DROX_SCHEMA_MISMATCH 3   /* a present table, view or sequence lacks what the component needs */
#define DROX_CREATE_FAILED 4     /* creating the missing objects failed; nothing was created */

/* option 1 creates or checks the schema of component in the repository of
 * connect ("user/password@service").  The callers pass 1 and 0 for the two
 * reserved arguments and no refresh object; none of the three is used.
 * Answers DROX_OK or one of the failures above. */
int drox_repository_manager(int option, const char* component, const char* connect, int reserved1, int reserved2,
                            void* refresh);

#ifdef __cplusplus
}
#endif

#endif
