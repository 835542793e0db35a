// A prompt for tests and headless runs: answers from a script and records
// every text it was shown.
#pragma once

#include "kernel/Prompt.h"

#include <QString>
#include <QStringList>

#include <deque>

class TScriptedPrompt : public IPrompt {
public:
    // Answers given in order; when the script runs out the default answer is used.
    std::deque<bool> Answers;
    bool DefaultAnswer = true;
    QStringList Questions;
    QStringList Messages;

    bool Confirm(const QString& question) override
    {
        Questions.append(question);
        if (Answers.empty())
            return DefaultAnswer;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void Inform(const QString& message) override { Messages.append(message); }
};
