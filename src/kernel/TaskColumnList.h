// The task fields that e-mailed and published to-do lists may show, in their
// fixed order, with caption, alignment and whether the user wants each shown.
#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

struct TTaskColumn {
    enum Alignment : quint8 { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

    qint32 FieldCode = 0;  // the task field the list renders
    QString Caption;
    quint8 Alignment = AlignLeft;
    bool Visible = true;
};

class TTaskColumnList {
public:
    TTaskColumnList();

    // Back to the 22 columns, all shown.
    void ResetColumns();
    int Count() const { return static_cast<int>(m_columns.size()); }
    // nullptr outside the list.
    TTaskColumn* Item(int index);
    const TTaskColumn* Item(int index) const;

    // One character per column in list order: "1" shown, "0" hidden.
    QString VisibleMask() const;
    // Character i shows column i exactly when it is "1"; characters beyond the
    // last column are ignored, columns beyond the text keep their flag.
    void ApplyVisibleMask(const QString& mask);

private:
    std::vector<TTaskColumn> m_columns;
};
