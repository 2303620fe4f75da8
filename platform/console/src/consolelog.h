// The console's log: one line per event on standard error, with the local
// time in front.  Callers never pass a password or a parameter that may
// carry one; job parameters are not logged at all.
#ifndef CONSOLELOG_H
#define CONSOLELOG_H

// printf-style; a line end is added.  Safe from any thread.
void ConsoleLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif
