#include "cli/Commands.h"

const std::vector<TCommandSpec>& AllCommands()
{
    static const std::vector<TCommandSpec> commands = {
        NewCommand(),         InfoCommand(),   DumpCommand(),   ListCommand(),
        AddCommand(),         DoneCommand(),   DeleteCommand(), MoveCommand(),
        OccurrencesCommand(), RemindCommand(), PasswdCommand(), UpgradeCommand(),
        ImportCsvCommand(),   ExportCsvCommand(), ExportXmlCommand(), TodoHtmlCommand(),
    };
    return commands;
}
