/*
 * Shows questions and messages in modal boxes titled with the edition's name, after turning
 * carriage returns into newlines.
 */
#include "shell/MessageBoxPrompt.h"

#include "base/Edition.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// The kernel writes line breaks as carriage returns, as the stored texts do.
QString ForDisplay(const QString& text)
{
    // The pair is replaced first; otherwise "a\r\nb" would show two line breaks.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}
}  // namespace

bool TMessageBoxPrompt::Confirm(const QString& question)
{
    // No is the default button, and an answer other than Yes counts as refusal.
    return QMessageBox::question(QApplication::activeWindow(), EditionTitle(), ForDisplay(question),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void TMessageBoxPrompt::Inform(const QString& message)
{
    QMessageBox::information(QApplication::activeWindow(), EditionTitle(), ForDisplay(message));
}
