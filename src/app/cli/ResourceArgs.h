// People (resources) on the command line: finding one by id or by name, and
// the fields of the resource dialog with its checks.
#pragma once

#include "cli/CommandLine.h"

#include <QString>

#include <vector>

class ITMResource;
class TTMFacade;

namespace ResourceArgs {

// The one resource with exactly that name, else the resource whose id is or
// begins with the text (as task ids are read); raises an input error when the
// name is shared (listing the ids) or nothing matches.
ITMResource* Resource(TTMFacade& kernel, const QString& idOrName);

// The seven fields of the resource dialog, in its order.
struct TFields {
    QString name;
    QString eMail;
    QString address;
    QString phone;
    QString jobTitle;
    QString ftpFileName;
    QString department;

    static TFields Of(const ITMResource& resource);
    void WriteTo(ITMResource& resource) const;
    bool operator==(const TFields&) const = default;
};

std::vector<TOptionInfo> Options();

// The given options over the fields; the FTP file name lower-cased. Raises
// the dialog's message when the name or the e-mail ends up empty, and an
// input error for an FTP file name with characters other than letters,
// digits and "_".
void Apply(const TCommandLine& args, TFields& fields);

// One line per changed field: "Changed the e-mail of resource 'Ann' from … to …."
QStringList ChangeLines(const TFields& before, const TFields& after);

}  // namespace ResourceArgs
