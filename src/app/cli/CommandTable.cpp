/*
 * Builds the tool's list of commands by calling one factory function per command.
 */
#include "cli/Commands.h"

const std::vector<TCommandInfo>& AllCommands()
{
    // Filled on the first call and never changed afterwards, so references and pointers into the
    // list stay valid while the tool runs.
    static const std::vector<TCommandInfo> commands = {
        NewCommand(),         InfoCommand(),   DumpCommand(),   ListCommand(),     CategoriesCommand(),
        AddCommand(),         DoneCommand(),   DeleteCommand(), MoveCommand(),
        OccurrencesCommand(), RemindCommand(), PasswdCommand(), UpgradeCommand(),
        ImportCsvCommand(),   ExportCsvCommand(), ExportXmlCommand(), TodoHtmlCommand(),
        ModifyCommand(),      ReopenCommand(),    ShowCommand(),
        ResourceAddCommand(), ResourceListCommand(), ResourceModifyCommand(), ResourceDeleteCommand(),
        AssignCommand(),      UnassignCommand(),
    };
    return commands;
}
