// Questions and messages the kernel raises. The windows answer them with message
// boxes; the command-line tool and the tests with scripted answers.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>

class IPrompt {
public:
    virtual ~IPrompt() = default;
    // A Yes/No question; true for Yes.
    virtual bool Confirm(const QString& question) = 0;
    // A message with one OK button.
    virtual void Inform(const QString& message) = 0;
};

// Answers from a script and records every text it was shown.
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
