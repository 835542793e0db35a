// The commands of the tool, one unit each; CommandTable.cpp lists them.
#pragma once

#include "cli/Command.h"

// Each function returns, by value, the full description of one command, including the function
// that runs it. A new command needs both a declaration here and a call in the table of
// AllCommands, since declaring it alone does not put it in the list.
TCommandInfo NewCommand();
TCommandInfo InfoCommand();
TCommandInfo DumpCommand();
TCommandInfo ListCommand();
TCommandInfo CategoriesCommand();
TCommandInfo AddCommand();
TCommandInfo DoneCommand();
TCommandInfo DeleteCommand();
TCommandInfo MoveCommand();
TCommandInfo OccurrencesCommand();
TCommandInfo RemindCommand();
TCommandInfo PasswdCommand();
TCommandInfo UpgradeCommand();
TCommandInfo ImportCsvCommand();
TCommandInfo ExportCsvCommand();
TCommandInfo ExportXmlCommand();
TCommandInfo TodoHtmlCommand();
TCommandInfo ModifyCommand();
TCommandInfo ReopenCommand();
TCommandInfo ShowCommand();
TCommandInfo ResourceAddCommand();
TCommandInfo ResourceListCommand();
TCommandInfo ResourceModifyCommand();
TCommandInfo ResourceDeleteCommand();
TCommandInfo AssignCommand();
TCommandInfo UnassignCommand();
