/*
 * Finds the part of a line edit's text that a change has inserted, refuses the change if that part
 * breaks the rule, and lower-cases it otherwise. The last text is recorded through textChanged,
 * which fires after validate, so validate can compare old with new.
 */
#include "views/resources/FtpFileNameValidator.h"

#include <QLineEdit>

#include <algorithm>

namespace {

bool Allowed(QChar c)
{
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
}

}  // namespace

TFtpFileNameValidator::TFtpFileNameValidator(QLineEdit* box)
    : QValidator(box)
    , m_box(box)
    , m_accepted(box->text())
{
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { m_accepted = text; });
    box->setValidator(this);
}

void TFtpFileNameValidator::SetStoredText(const QString& text)
{
    // With the validator off, validate cannot lower-case or refuse the stored name; textChanged
    // still records it in m_accepted.
    m_box->setValidator(nullptr);
    m_box->setText(text);
    m_box->setValidator(this);
}

QValidator::State TFtpFileNameValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    const QString& old = m_accepted;
    // The inserted part lies between what the old and the new text share at
    // their start and at their end.
    const qsizetype shorter = std::min(old.size(), input.size());
    qsizetype prefix = 0;
    while (prefix < shorter && old.at(prefix) == input.at(prefix))
        ++prefix;
    // Bounded by shorter - prefix so the two shared parts cannot overlap: from "aa" to "aaa",
    // prefix is 2, suffix 0 and one character counts as inserted.
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && old.at(old.size() - 1 - suffix) == input.at(input.size() - 1 - suffix))
        ++suffix;
    // A pure deletion gives 0, so it passes whatever characters remain.
    const qsizetype insertedLength = input.size() - prefix - suffix;
    for (qsizetype i = prefix; i < prefix + insertedLength; ++i) {
        if (!Allowed(input.at(i))) {
            emit Refused();
            return Invalid;
        }
    }
    input.replace(prefix, insertedLength, input.mid(prefix, insertedLength).toLower());
    return Acceptable;
}
