// The rows of the resource picker: every resource with a check box, its name,
// e-mail and job title. The task editor fills it and hears each check.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

struct TResourceCheckRow {
    QString IdText;
    QString Name;
    QString EMail;
    QString JobTitle;
    bool Checked = false;
};

class TResourceCheckModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CheckColumn, NameColumn, EMailColumn, JobTitleColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(QList<TResourceCheckRow> rows);
    const QList<TResourceCheckRow>& Rows() const { return m_rows; }
    void SetChecked(int row, bool checked);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The user (or SetChecked) changed the check of a row.
    void CheckChanged(int row, bool checked);

private:
    QList<TResourceCheckRow> m_rows;
};
