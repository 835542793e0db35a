// The commands of the tool, one unit each; CommandTable.cpp lists them.
#pragma once

#include "cli/Command.h"

TCommandSpec NewCommand();
TCommandSpec InfoCommand();
TCommandSpec DumpCommand();
TCommandSpec ListCommand();
TCommandSpec AddCommand();
TCommandSpec DoneCommand();
TCommandSpec DeleteCommand();
TCommandSpec MoveCommand();
TCommandSpec OccurrencesCommand();
TCommandSpec RemindCommand();
TCommandSpec PasswdCommand();
TCommandSpec UpgradeCommand();
TCommandSpec ImportCsvCommand();
TCommandSpec ExportCsvCommand();
TCommandSpec ExportXmlCommand();
TCommandSpec TodoHtmlCommand();
