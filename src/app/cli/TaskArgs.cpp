/*
 * Resolves what is typed on the command line into codes, tasks, resources and categories. Ids are
 * compared as bare upper-case hex digits, so both the typed text and the stored id pass through
 * HexDigits first. Task and Resource share one prefix search, ByIdPrefix, and reach their managers
 * through small adapter functions. ShortIdLength and ShortId work the other way and shorten ids
 * for display. A task or resource that is not found raises an input error, whereas FindCategory
 * returns null and leaves the decision to its caller.
 */
#include "cli/TaskArgs.h"

#include "cli/CliError.h"
#include "document/TMFacade.h"
#include "kernel/ITMCategory.h"
#include "kernel/ITMResource.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QCoreApplication>

namespace TaskArgs {

namespace {

// A code 0..5 given as its number or its token.
template <typename Code>
Code ReadCode(const QString& text, std::optional<Code> (*fromToken)(const QString&), const QString& tokens,
              const QString& option, const char* what)
{
    // The flag is needed because toInt also returns 0 for text that is no number. A number out of
    // range, such as 7, is tried as a token next and then refused with the list of tokens.
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber && number >= 0 && number < TaskCodes::Count)
        return static_cast<Code>(number);
    if (const std::optional<Code> code = fromToken(text))
        return *code;
    throw UsageError(QCoreApplication::translate("TaskArgs", "--%1: unknown %2 '%3'; use one of %4 or 0 to 5.")
                         .arg(option, QLatin1String(what), text, tokens));
}

}  // namespace

TaskPriority Priority(const QString& text, const QString& option)
{
    return ReadCode(text.trimmed(), &TaskCodes::PriorityFromToken, TaskCodes::PriorityTokens(), option, "priority");
}

TaskStatus Status(const QString& text, const QString& option)
{
    return ReadCode(text.trimmed(), &TaskCodes::StatusFromToken, TaskCodes::StatusTokens(), option, "status");
}

namespace {

// An ambiguous prefix lists this many candidates at most.
constexpr int kMaxCandidatesShown = 10;
constexpr int kHexDigitsInId = 32;

// The id's hex digits alone, upper case: "{3F2A...}" and "3f2a..." alike.
QString HexDigits(const QString& text)
{
    // Braces and dashes are dropped wherever they stand, but other characters are kept, so that
    // IsIdPrefix can reject them.
    QString digits;
    digits.reserve(kHexDigitsInId);
    for (const QChar c : text) {
        if (c != QLatin1Char('{') && c != QLatin1Char('}') && c != QLatin1Char('-'))
            digits.append(c.toUpper());
    }
    return digits;
}

// Expects the output of HexDigits: lower-case letters would be refused here.
bool IsIdPrefix(const QString& digits)
{
    if (digits.isEmpty() || digits.size() > kHexDigitsInId)
        return false;
    return std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    });
}

// Message templates in source form, translated when one is raised. %1 is the text as typed;
// several also takes the number of matches as %2.
struct TWhat {
    const char* noId;
    const char* none;
    const char* several;
};

// The braced id text of 32 hex digits.
QString WholeId(const QString& digits)
{
    // Needs exactly 32 digits, which it groups as 8-4-4-4-12; the last mid takes the remaining 12.
    return QStringLiteral("{%1-%2-%3-%4-%5}")
        .arg(digits.mid(0, 8), digits.mid(8, 4), digits.mid(12, 4), digits.mid(16, 4), digits.mid(20));
}

// The one item of count whose id begins with the text. A whole id is looked up
// in the manager's index, as scripts that pass whole ids expect of a large
// database.
template <class Item>
Item* ByIdPrefix(const QString& idText, int count, Item* (*at)(TTMFacade&, int),
                 Item* (*byWholeId)(TTMFacade&, const QString&), TTMFacade& kernel, const TWhat& what)
{
    const QString prefix = HexDigits(idText.trimmed());
    if (!IsIdPrefix(prefix))
        throw InputError(QCoreApplication::translate("TaskArgs", what.noId).arg(idText));
    // A whole id is settled by the index alone: a miss is an error at once, with no scan of the
    // items.
    if (prefix.size() == kHexDigitsInId) {
        if (Item* item = byWholeId(kernel, WholeId(prefix)))
            return item;
        throw InputError(QCoreApplication::translate("TaskArgs", what.none).arg(idText));
    }
    // The scan goes on after a match, since a second one makes the prefix ambiguous and the
    // message gives the full count.
    std::vector<Item*> found;
    for (int i = 0; i < count; ++i) {
        Item* item = at(kernel, i);
        const QString digits = HexDigits(item->GetIdText());
        if (!digits.startsWith(prefix))
            continue;
        found.push_back(item);
    }
    if (found.size() == 1)
        return found.front();
    if (found.empty())
        throw InputError(QCoreApplication::translate("TaskArgs", what.none).arg(idText));
    QStringList candidates;
    for (const Item* item : found) {
        // With 13 matches, ten are listed and the last line says that 3 more exist; with exactly
        // ten the loop ends first and no such line is added.
        if (candidates.size() == kMaxCandidatesShown) {
            candidates.append(QCoreApplication::translate("TaskArgs", "  ... and %1 more").arg(found.size() - kMaxCandidatesShown));
            break;
        }
        candidates.append(QStringLiteral("  %1  %2").arg(item->GetIdText(), CellText(item->GetName())));
    }
    // The typed text has passed IsIdPrefix, so it holds no percent sign that the second arg could
    // take for a placeholder.
    throw InputError(QCoreApplication::translate("TaskArgs", what.several).arg(idText).arg(found.size()) + QLatin1Char('\n') +
                     candidates.join(QLatin1Char('\n')));
}

// The adapters from here on give both managers the same function shapes, as ByIdPrefix expects.
ITMTask* TaskAt(TTMFacade& kernel, int index)
{
    return kernel.Tasks()->GetTask(index);
}

ITMResource* ResourceAt(TTMFacade& kernel, int index)
{
    return kernel.ResourceManager()->GetResource(index);
}

ITMTask* TaskById(TTMFacade& kernel, const QString& id)
{
    return kernel.Tasks()->FindById(id);
}

ITMResource* ResourceById(TTMFacade& kernel, const QString& id)
{
    const int index = kernel.ResourceManager()->IndexOfId(id);
    // A negative index means not found and becomes null, the answer ByIdPrefix tests for.
    return index < 0 ? nullptr : kernel.ResourceManager()->GetResource(index);
}

}  // namespace

ITMTask* Task(TTMFacade& kernel, const QString& idText)
{
    static const TWhat what = {QT_TRANSLATE_NOOP("TaskArgs", "'%1' is not a task id: give its hex digits, or the first few of them."),
                               QT_TRANSLATE_NOOP("TaskArgs", "No task has the id '%1'."),
                               QT_TRANSLATE_NOOP("TaskArgs", "The id '%1' is ambiguous: %2 tasks begin with it; give more digits.")};
    return ByIdPrefix<ITMTask>(idText, kernel.Tasks()->Count(), &TaskAt, &TaskById, kernel, what);
}

ITMResource* Resource(TTMFacade& kernel, const QString& idText)
{
    static const TWhat what = {QT_TRANSLATE_NOOP("TaskArgs", "'%1' is not a resource id: give its hex digits, or the first few of them."),
                               QT_TRANSLATE_NOOP("TaskArgs", "No resource has the id '%1'."),
                               QT_TRANSLATE_NOOP("TaskArgs", "The id '%1' is ambiguous: %2 resources begin with it; give more digits.")};
    return ByIdPrefix<ITMResource>(idText, kernel.ResourceManager()->Count(), &ResourceAt, &ResourceById, kernel, what);
}

// Finds the number of leading digits that tells all current tasks apart. For ids starting 3F2A,
// 3F2B and 90, the longest shared beginning has 3 digits, so 4 are needed, unless kMinShortId is
// larger. With no task or a single one the result is kMinShortId.
int ShortIdLength(TTMFacade& kernel)
{
    // Sorted, each id shares its longest prefix with a neighbour.
    std::vector<QString> ids;
    ids.reserve(static_cast<size_t>(kernel.Tasks()->Count()));
    for (int i = 0; i < kernel.Tasks()->Count(); ++i)
        ids.push_back(HexDigits(kernel.Tasks()->GetTask(i)->GetIdText()));
    std::sort(ids.begin(), ids.end());
    int length = kMinShortId;
    for (size_t i = 1; i < ids.size(); ++i) {
        const QString& a = ids[i - 1];
        const QString& b = ids[i];
        int common = 0;
        while (common < a.size() && common < b.size() && a.at(common) == b.at(common))
            ++common;
        // One digit beyond the shared part is the first that differs. Two equal ids would share 32
        // and ask for 33, hence the cap.
        length = std::max(length, std::min(common + 1, static_cast<int>(kHexDigitsInId)));
    }
    return length;
}

// Lower case is for display; Task accepts the result again because HexDigits raises the case. A
// length from ShortIdLength holds for the tasks present at that time, and one added later may make
// a short id ambiguous.
QString ShortId(const QString& idText, int length)
{
    return HexDigits(idText).left(length).toLower();
}

// An id match wins over a name. The text is trimmed for the id but compared as typed, including
// case, for the name; of several categories with one name, the first in tree order is returned.
ITMCategory* FindCategory(TTMFacade& kernel, const QString& nameOrId)
{
    if (ITMCategory* byId = kernel.CategoryManager()->FindById(nameOrId.trimmed()))
        return byId;
    // Depth first in the order of the tree, as the user sees it.
    std::vector<ITMCategory*> pending{kernel.CategoryManager()->Root()};
    // The vector serves as a stack, so children are pushed last to first. For a root with children
    // A and B, where A holds A1, the visits run A, A1, B.
    while (!pending.empty()) {
        ITMCategory* current = pending.back();
        pending.pop_back();
        // The root is skipped as a match but its children are still searched.
        if (!current->IsRoot() && current->GetName() == nameOrId)
            return current;
        for (int i = current->ChildCount() - 1; i >= 0; --i)
            pending.push_back(current->Child(i));
    }
    return nullptr;
}

ITMCategory* FindOrCreateCategory(TTMFacade& kernel, const QString& nameOrId)
{
    if (ITMCategory* found = FindCategory(kernel, nameOrId))
        return found;
    // Checked after the lookup and before AddChild, so a blank name that matches nothing leaves
    // the tree unchanged.
    if (nameOrId.trimmed().isEmpty())
        throw UsageError(QCoreApplication::translate("TaskArgs", "--category: the category name is empty."));
    // A new category goes directly below the root. Its name is set before NotifyAdded, so whoever
    // is notified finds it named, and it is stored as typed, which lets the same text find it next
    // time.
    ITMCategory* category = kernel.CategoryManager()->Root()->AddChild();
    category->SetName(nameOrId);
    kernel.CategoryManager()->NotifyAdded(category);
    return category;
}

// Keeps a name on one line of a listing. Characters are replaced one for one, so the length stays
// the same and a CR LF pair becomes two spaces.
QString CellText(const QString& text)
{
    QString cell = text;
    for (QChar& c : cell) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return cell;
}

}  // namespace TaskArgs
