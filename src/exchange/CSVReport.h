// What a CSV import could not read: one entry per value, record or damage of
// the file, in file order. The tool prints it, the windows show it; both get
// the same lines from FormatProblem.
#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct TCSVProblem {
    // How much of the file the problem takes with it.
    enum Scope {
        Value,   // one value; a lenient import reads its fallback instead
        Record,  // the whole record; a lenient import skips it
        File,    // the file is damaged: nothing can be imported
    };

    Scope scope = Value;
    int record = 0;    // 1 is the header
    QString column;    // as the file's header names it; empty when the whole record is meant
    QString value;     // the text that cannot be read (Value only)
    QString reason;    // "is not a number", "has no name"
    QString fallback;  // what a lenient import did instead ("Read as 0."); empty otherwise
};

// One line: `Record 3, column "due_date": "tomorrow" is not a date ...` or
// `Record 4 has no name.`, followed by the fallback when there is one. Values
// are shortened and control characters shown escaped, so that a line stays a
// line and a hostile file cannot drive the terminal.
QString FormatProblem(const TCSVProblem& problem);

class TCSVReport {
public:
    void Add(TCSVProblem problem) { m_problems.push_back(std::move(problem)); }
    void Clear() { m_problems.clear(); }

    const std::vector<TCSVProblem>& Problems() const { return m_problems; }
    bool IsEmpty() const { return m_problems.empty(); }
    // Whether the file itself is damaged, so that not even a lenient import can read it.
    bool HasFileProblem() const;
    // Every problem formatted, in file order.
    QStringList Lines() const;

private:
    std::vector<TCSVProblem> m_problems;
};
