// kyfc's report writer: a text report of a fixed width kept in memory.
//
// Write (column, text, flag) places text on the current line starting at
// column (1-based; 0 continues where the line ends).  When the current line
// already reaches past the column, the text starts a new line there.  Text
// holding line feeds continues on new lines at column 1; a line that would
// pass the width goes on at the column on the next line.  Flag 1 ends the
// line after the text, 0 leaves it open for the next Write.  Blank_line ends
// an open line and adds one empty line.
#ifndef KYWR_H
#define KYWR_H

#include "kyst.h"

#include <string>
#include <vector>

class KYWR_Report_writer {
public:
    // name: the report's name (an in-memory report writes no file);
    // pageLength 0 (no pages), width in columns, top and left margins.
    KYWR_Report_writer(const char* name, int pageLength, int width, int topMargin, int leftMargin);

    void Write(int column, const KYST_String& text, int flag);
    void Blank_line();
    // The report: its lines joined by line feeds, an open line included.
    KYST_String Text() const;

    // 1: trailing blanks of each line are dropped from Text (a label ending
    // in blanks with no value after it leaves none); 0 (the default) keeps
    // them as written.
    int m_bTrimLines = 0;

private:
    void NewLine();

    std::string m_name;
    int m_width;
    int m_leftMargin;
    std::vector<std::string> m_lines;
    bool m_open = false;   // the last line takes more text
};

#endif
