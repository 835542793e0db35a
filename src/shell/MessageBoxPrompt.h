// The kernel's questions and messages as message boxes over the active window.
#pragma once

#include "kernel/Prompt.h"

class TMessageBoxPrompt : public IPrompt {
public:
    bool Confirm(const QString& question) override;
    void Inform(const QString& message) override;
};
