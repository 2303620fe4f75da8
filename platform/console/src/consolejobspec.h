// What a console job is: its destinations with their script parameters,
// its script, input file, name, schedule and notification ProgID, as the
// job object gathers them before Commit; and the reading of a destination's
// parameter text.
#ifndef CONSOLEJOBSPEC_H
#define CONSOLEJOBSPEC_H

#include "consoleschedule.h"

#include <string>
#include <vector>

struct ConsoleJobDestination {
    std::string node;                 // the console's spelling of the node name
    std::string root;                 // its node tree
    std::vector<std::string> params;  // script parameters, first the operation
};

struct ConsoleJobSpec {
    bool batch = false;
    bool readOnly = false;
    std::string name;                 // batch jobs only
    std::vector<ConsoleJobDestination> destinations;
    std::string scriptName;           // file name of the job script
    bool hasInput = false;
    std::string inputContent;         // the input file's bytes, read at Commit
    ConsoleSchedule schedule;         // immediate unless a batch job set one
    std::string scheduleText;
    std::string progId;               // notification object; empty: none
};

// Reads a destination's parameter text: each parameter written as blanks,
// "{{{", the parameter and "}}}" (" {{{asndsc}}} {{{/h1}}}").  A parameter
// ends at the first "}}}" that is followed by the end of the text or by
// blanks and the next "{{{", so a parameter may itself end in "}".  True
// with the parameters in order (none for an empty or all-blank text); false
// for any other form.
bool SplitJobParameters(const std::string& text, std::vector<std::string>* params);

// The file name of a script path of either form ("C:\\h\\asndjob.tcl",
// "/h/asndjob.tcl"): the text after the last "\\" or "/".
std::string ScriptFileName(const std::string& path);

#endif
