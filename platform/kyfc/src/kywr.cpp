// The in-memory report writer (kywr.h).
#include "kywr.h"

// Collects a report as lines in memory, which Text joins with newlines. Write splits its text at
// newlines, places each piece and wraps it at the width, while m_open says whether the last line
// may still be continued. A width that is not positive becomes 80 and a negative margin 0.
KYWR_Report_writer::KYWR_Report_writer(const char* name, int, int width, int, int leftMargin)
    : m_name(name ? name : ""), m_width(width > 0 ? width : 80), m_leftMargin(leftMargin > 0 ? leftMargin : 0)
{
}

void KYWR_Report_writer::NewLine()
{
    m_lines.push_back(std::string(static_cast<size_t>(m_leftMargin), ' '));
    m_open = true;
}

void KYWR_Report_writer::Write(int column, const KYST_String& text, int flag)
{
    const std::string& all = text.Str();
    size_t start = 0;
    bool firstPiece = true;
    for (;;) {
        size_t end = all.find('\n', start);
        std::string piece = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Where the piece starts: 0-based offset within the line.
        size_t at;
        if (firstPiece && column == 0) {
            if (!m_open) NewLine();
            at = m_lines.back().size();
        } else {
            const int col = firstPiece ? column : 1;
            // Columns count from 1 after the margin: margin 4 and column 3 give offset 6. A line
            // already longer than that cannot take the piece, so a new one starts.
            at = static_cast<size_t>(m_leftMargin + col - 1);
            if (!firstPiece || !m_open || m_lines.back().size() > at) NewLine();
        }
        std::string* line = &m_lines.back();
        if (line->size() < at) line->append(at - line->size(), ' ');
        const size_t width = static_cast<size_t>(m_width);
        // A piece wider than the room goes on at the same column.
        const size_t wrapAt = at < width ? at : 0;
        // The second test ends the loop when the line has no room left, which also keeps the
        // subtraction below from wrapping; the rest is then appended whole.
        while (line->size() + piece.size() > width && line->size() < width) {
            const size_t room = width - line->size();
            line->append(piece, 0, room);
            piece.erase(0, room);
            NewLine();
            line = &m_lines.back();
            line->append(wrapAt, ' ');
        }
        line->append(piece);
        firstPiece = false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Flag 1 ends the line, so a following Write at column 0 starts a new one.
    m_open = flag != 1;
}

void KYWR_Report_writer::Blank_line()
{
    m_lines.push_back(std::string());
    m_open = false;
}

KYST_String KYWR_Report_writer::Text() const
{
    std::string out;
    // Each line is a copy, so trimming leaves the stored report unchanged.
    for (std::string line : m_lines) {
        if (m_bTrimLines)
            while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line;
        out += '\n';
    }
    return KYST_String(out);
}
