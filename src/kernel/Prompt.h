// Questions and messages the kernel raises. The windows answer them with message
// boxes; the command-line tool answers from its options, the tests from a script.
#pragma once

#include <QString>

class IPrompt {
public:
    virtual ~IPrompt() = default;
    // A Yes/No question; true for Yes.
    virtual bool Confirm(const QString& question) = 0;
    // A message with one OK button.
    virtual void Inform(const QString& message) = 0;
};
