// Hand-built chart document archives for the tests: the framework's object
// records with their shared class and object index sequence, and the query,
// chart and window bodies of both layouts, written field by field from
// plain descriptions (independent of the code under test).
#ifndef GVRARCHIVEBYTES_H
#define GVRARCHIVEBYTES_H

#include <array>
#include <map>
#include <string>
#include <vector>

namespace gvrtest {

struct Op {
    std::string name;
    std::array<int, 5> v;
    std::string text2;
};

struct Query {
    int id = 0;
    std::vector<Op> ops;
    int detail = -1, instance = -1;
    std::string objectDetail, instanceDetail, preQuery, title, sql;
    int singleRow = 0, ratio = 0, label = -1, refresh = 30, kind = 1, switch3 = 0, switch1 = 1, switch2 = 0;
};

struct Chart {
    int id = 0;
    std::string title;
    int setting1 = 1, refresh = 30;
    std::array<int, 4> settings{{0, 0, 0, 0}};
    int queryId = 0;
};

struct Window {
    int id = 0;
    std::string title;
    int refresh = 30, layout = 1;
    std::vector<int> chartIds;
};

class Archive {
public:
    Archive& W(unsigned v)
    {
        m_bytes += char(v & 0xFF);
        m_bytes += char((v >> 8) & 0xFF);
        return *this;
    }
    Archive& D(int v)
    {
        W(unsigned(v) & 0xFFFF);
        return W(unsigned(v) >> 16);
    }
    Archive& S(const std::string& s)   // the CString form, texts below 255 bytes
    {
        m_bytes += char(s.size());
        m_bytes += s;
        return *this;
    }
    Archive& Raw(const std::string& s)
    {
        m_bytes += s;
        return *this;
    }
    Archive& Count(unsigned n) { return n < 0xFFFF ? W(n) : W(0xFFFF).D(int(n)); }
    // An object record's header: the class record the first time, else a
    // reference to it; the object takes the next index.
    Archive& Record(const std::string& cls)
    {
        auto it = m_classes.find(cls);
        if (it == m_classes.end()) {
            W(0xFFFF).W(1).W(unsigned(cls.size())).Raw(cls);
            m_classes[cls] = m_next++;
        } else {
            W(0x8000 | it->second);
        }
        ++m_next;
        return *this;
    }
    Archive& OpBody(const Op& op)
    {
        S(op.name).S(op.text2);
        for (int v : op.v) D(v);
        return *this;
    }
    Archive& QueryBody(const Query& q, bool newLayout)
    {
        Count(unsigned(q.ops.size()));
        for (const Op& op : q.ops) Record("GVROperationObject").OpBody(op);
        W(unsigned(q.id)).D(q.detail).D(q.instance).S(q.objectDetail).S(q.instanceDetail).S(q.preQuery);
        S(q.title).S(q.sql).W(unsigned(q.singleRow)).W(unsigned(q.ratio)).D(q.label).W(unsigned(q.refresh));
        D(q.kind).W(unsigned(q.switch3)).W(unsigned(q.switch1)).W(unsigned(q.switch2));
        if (newLayout) W(1);
        return *this;
    }
    Archive& ChartBody(const Chart& c, bool newLayout)
    {
        W(unsigned(c.id)).S(c.title).W(unsigned(c.setting1)).W(unsigned(c.refresh));
        for (int s : c.settings) W(unsigned(s));
        W(unsigned(c.queryId));
        if (newLayout) W(1);
        return *this;
    }
    Archive& WindowBody(const Window& w)
    {
        W(unsigned(w.id)).S(w.title).W(unsigned(w.refresh)).W(unsigned(w.layout)).W(unsigned(w.chartIds.size()));
        for (int id : w.chartIds) W(unsigned(id));
        return *this;
    }
    // A whole old-layout document: each query record followed by a second
    // body (the scratch one).
    static std::string Old(const std::vector<Query>& queries, const std::vector<Query>& seconds,
                           const std::vector<Chart>& charts, const std::vector<Window>& windows)
    {
        Archive a;
        a.W(unsigned(queries.size()));
        for (size_t i = 0; i < queries.size(); ++i) {
            a.Record("GVRSqlQueryObject").QueryBody(queries[i], false);
            a.QueryBody(i < seconds.size() ? seconds[i] : queries[i], false);
        }
        a.W(unsigned(charts.size()));
        for (const Chart& c : charts) a.ChartBody(c, false);
        a.W(unsigned(windows.size()));
        for (const Window& w : windows) a.WindowBody(w);
        return a.Bytes();
    }
    static std::string New(const std::vector<Query>& queries, const std::vector<Chart>& charts,
                           const std::vector<Window>& windows)
    {
        Archive a;
        a.W(unsigned(queries.size()));
        for (const Query& q : queries) a.Record("GVRSqlQueryObject").QueryBody(q, true);
        a.W(unsigned(charts.size()));
        for (const Chart& c : charts) a.ChartBody(c, true);
        a.W(unsigned(windows.size()));
        for (const Window& w : windows) a.WindowBody(w);
        return a.Bytes();
    }

    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    std::map<std::string, int> m_classes;
    int m_next = 1;
};

// Bytes as hex pairs, for failure messages.
inline std::string Hex(const std::string& b, size_t max = 400)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < b.size() && i < max; ++i) {
        s += digits[(unsigned char)b[i] >> 4];
        s += digits[(unsigned char)b[i] & 15];
        s += ' ';
    }
    return s;
}

}  // namespace gvrtest

#endif
