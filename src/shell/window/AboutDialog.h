// "About": the program's icon, title and version; Ok or a click anywhere closes it.
#pragma once

#include <QDialog>

class TAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit TAboutDialog(QWidget* parent = nullptr);
    // "Version: 0.1.0  (Build: 7) " and the program's description.
    static QString VersionLine(const QString& fileVersion, const QString& comments);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
