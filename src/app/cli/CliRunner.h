// Runs one command line of the tool: help, the clock of TARVO_NOW, the choice
// of the command, and the translation of every failure into an exit code.
#pragma once

#include <QStringList>

// The arguments after the program name; returns the exit code.
int RunCli(const QStringList& args);
