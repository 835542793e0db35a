// What Qt's model tester (in its Warning mode) complains about, collected for
// one scope instead of printed, so that a test can expect there is none.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <utility>

class TesterComplaints {
public:
    TesterComplaints() { s_previous = qInstallMessageHandler(&Collect); }
    ~TesterComplaints() { qInstallMessageHandler(s_previous); }
    TesterComplaints(const TesterComplaints&) = delete;
    TesterComplaints& operator=(const TesterComplaints&) = delete;

    static QStringList Take() { return std::exchange(s_messages, {}); }

private:
    static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg && context.category && QByteArray(context.category) == "qt.modeltest")
            s_messages.append(text);
        else if (s_previous)
            s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_messages;
};
