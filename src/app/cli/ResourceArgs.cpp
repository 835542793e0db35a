/*
 * Finds a resource from typed text and edits its fields through a plain copy. The table
 * kFieldOptions ties an option to its label and to a member of TFields, and Options, Apply and
 * ChangeLines all walk it. A copy taken by Of can be changed and checked by Apply, compared with
 * the earlier copy by ChangeLines and stored by WriteTo; the resource itself is untouched until
 * WriteTo runs.
 */
#include "cli/ResourceArgs.h"

#include "cli/CliError.h"
#include "cli/TaskArgs.h"
#include "document/TMFacade.h"
#include "kernel/ITMResource.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>

namespace ResourceArgs {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("ResourceArgs", text);
}

// One row of the table. The noun is kept as untranslated source text, because the table is built
// during static initialisation, before a translator can be installed; it is translated where it is
// used. The member pointer works on whichever TFields object it is applied to.
struct TFieldOption {
    const char* option;
    const char* noun;  // in the confirmation lines and the help
    QString TFields::*member;
};

// The row order is the order of the help and of the change lines. A further field needs a row here
// and also a place in TFields, Of and WriteTo, which do not use the table.
const std::array<TFieldOption, 7> kFieldOptions = {{{"name", QT_TRANSLATE_NOOP("ResourceArgs", "name"), &TFields::name},
                                                    {"email", QT_TRANSLATE_NOOP("ResourceArgs", "e-mail"), &TFields::eMail},
                                                    {"address", QT_TRANSLATE_NOOP("ResourceArgs", "address"), &TFields::address},
                                                    {"phone", QT_TRANSLATE_NOOP("ResourceArgs", "phone"), &TFields::phone},
                                                    {"job-title", QT_TRANSLATE_NOOP("ResourceArgs", "job title"), &TFields::jobTitle},
                                                    {"ftp-file-name", QT_TRANSLATE_NOOP("ResourceArgs", "FTP file name"), &TFields::ftpFileName},
                                                    {"department", QT_TRANSLATE_NOOP("ResourceArgs", "department"), &TFields::department}}};

// The dialog's FTP file name box takes letters, digits and "_" alone and
// shows letters in lower case: the name becomes a file name on the server.
QString FtpFileName(const QString& text)
{
    // The star lets an empty name through, so the field can be cleared. "Ann_1" is accepted and
    // becomes "ann_1"; "a-b" is refused.
    static const QRegularExpression mask(QStringLiteral("^[a-zA-Z_0-9]*$"));
    if (!mask.match(text).hasMatch())
        throw InputError(Tr("--ftp-file-name: '%1' may hold only letters a to z, digits and '_'.").arg(text));
    return text.toLower();
}

}  // namespace

ITMResource* Resource(TTMFacade& kernel, const QString& idOrName)
{
    // A name is what people type; an id, or its beginning, is what scripts do.
    ITMResourceManager& resources = *kernel.ResourceManager();
    // Collects every match instead of stopping at the first, so that a shared name is noticed and
    // its ids can be listed. The comparison is exact, including case, and a name wins over an id
    // that reads the same.
    std::vector<ITMResource*> named;
    for (int i = 0; i < resources.Count(); ++i) {
        if (resources.GetResource(i)->GetName() == idOrName)
            named.push_back(resources.GetResource(i));
    }
    if (named.size() == 1)
        return named.front();
    // A loose test that decides who reports the failure: "Smith" cannot be an id and is refused
    // here, while "3f2" goes on to TaskArgs::Resource, which checks length and digits itself.
    static const QRegularExpression idLike(QStringLiteral("^\\{?[0-9A-Fa-f-]+\\}?$"));
    if (named.empty() && !idLike.match(idOrName.trimmed()).hasMatch())
        throw InputError(Tr("No resource has the id or name '%1'.").arg(idOrName));
    if (named.empty())
        return TaskArgs::Resource(kernel, idOrName);
    QStringList ids;
    for (const ITMResource* resource : named)
        ids << resource->GetIdText();
    throw InputError(Tr("%1 resources are named '%2'; give the id of one: %3.")
                         .arg(named.size())
                         .arg(idOrName, ids.join(QStringLiteral(", "))));
}

TFields TFields::Of(const ITMResource& resource)
{
    // Filled by position, so the order must follow the declaration of TFields. All members are
    // strings, and a swapped pair would compile without complaint.
    return {resource.GetName(),        resource.GetEMail(),       resource.GetAddress(),   resource.GetPhone(),
            resource.GetJobtitle(),    resource.GetFtpFileName(), resource.GetDepartment()};
}

// Writes all the fields, changed or not, and checks nothing; the checks are in Apply.
void TFields::WriteTo(ITMResource& resource) const
{
    // The dialog's order: name, e-mail, address, phone, job title, FTP file
    // name, department.
    resource.SetName(name);
    resource.SetEMail(eMail);
    resource.SetAddress(address);
    resource.SetPhone(phone);
    resource.SetJobtitle(jobTitle);
    resource.SetFtpFileName(ftpFileName);
    resource.SetDepartment(department);
}

std::vector<TOptionInfo> Options()
{
    std::vector<TOptionInfo> options;
    for (const TFieldOption& field : kFieldOptions) {
        const QString noun = QCoreApplication::translate("ResourceArgs", field.noun);
        options.push_back(ValueOption(QLatin1String(field.option), QStringLiteral("TEXT"),
                                      field.member == &TFields::ftpFileName
                                          ? Tr("the %1: letters, digits and _ only, kept in lower case").arg(noun)
                                          : Tr("the %1").arg(noun)));
    }
    return options;
}

// The checks look at the merged result, not just at the options given: changing the phone alone
// still fails when the stored e-mail is blank. The fields may already hold new values when an
// error is raised, so the caller's copy is then partly changed.
void Apply(const TCommandLine& args, TFields& fields)
{
    for (const TFieldOption& field : kFieldOptions) {
        const QString option = QLatin1String(field.option);
        // An option given with an empty value overwrites the field and so clears it; an absent one
        // leaves it alone.
        if (args.Has(option))
            fields.*field.member = args.Value(option);
    }
    // Runs even when the option is absent, so a stored name with capitals is lowered too and then
    // shows up in ChangeLines.
    fields.ftpFileName = FtpFileName(fields.ftpFileName);
    // A name or address of blanks names nobody and reaches nobody.
    if (fields.name.trimmed().isEmpty())
        throw InputError(Tr("You must fill 'Name'"));
    if (fields.eMail.trimmed().isEmpty())
        throw InputError(Tr("You must fill 'E-Mail'."));
}

// Lines for other fields use the new name, matching the rename line that precedes them: with Ann
// renamed to Anna and an empty job title set to Editor, the second line reads "Changed the job
// title of resource 'Anna' from (none) to Editor." Equal copies give an empty list.
QStringList ChangeLines(const TFields& before, const TFields& after)
{
    QStringList lines;
    for (const TFieldOption& field : kFieldOptions) {
        const QString& was = before.*field.member;
        const QString& now = after.*field.member;
        if (was == now)
            continue;
        if (field.member == &TFields::name)
            lines << Tr("Renamed resource '%1' to '%2'.").arg(was, now);
        else
            lines << Tr("Changed the %1 of resource '%2' from %3 to %4.")
                         .arg(QCoreApplication::translate("ResourceArgs", field.noun), after.name,
                              was.isEmpty() ? Tr("(none)") : was, now.isEmpty() ? Tr("(none)") : now);
    }
    return lines;
}

}  // namespace ResourceArgs
