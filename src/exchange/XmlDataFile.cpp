/*
 * Writes the whole database as one XML document: a header with format version and edition, then
 * categories, tasks, resources and assignments. ExportToFile opens the file and hands its device
 * to Export, which writes the declaration itself and leaves the rest to TWriter. TWriter walks the
 * kernel's managers and passes element values through XmlSafe, so no character that XML forbids
 * reaches the stream. Failures surface as EWriteError, and the file is committed only after the
 * document has been written without error.
 */
#include "exchange/XmlDataFile.h"

#include "base/DateTime.h"
#include "base/Edition.h"
#include "base/KernelErrors.h"
#include "base/TextCodec.h"
#include "base/TextLines.h"
#include "kernel/FormatVersion.h"
#include "kernel/ITMCategory.h"
#include "kernel/ITMResource.h"
#include "kernel/TMKernel.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"
#include "platform/ExportFile.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QXmlStreamWriter>

namespace XmlDataFile {

namespace {

// The declaration names the encoding in lower case, as readers of earlier
// exports have always seen it; the stream writer would write "UTF-8".
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// The character ranges XML 1.0 allows. Tab, line feed and carriage return are the only control
// characters below 0x20 among them; surrogates, 0xFFFE and 0xFFFF are left out.
bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// "yyyy-mm-dd hh:nn:ss". Date and time are formatted apart so that no time
// zone rule (a daylight-saving gap) can move the instant.
QString DateText(TDateTime x)
{
    return DateUtil::ToQDate(x).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + DateUtil::ToQTime(x).toString(QStringLiteral("HH:mm:ss"));
}

// The shortest form with up to 15 significant digits, "." and no grouping:
// 2.5 stays 2.5, one hour is 0.0416666666666667.
QString FloatText(double value)
{
    return QString::number(value, 'g', 15);
}

// A note as the database holds it (8-bit text, every line ended by CR LF), in Base64.
QString NoteBase64(const QStringList& lines)
{
    // Base64 also protects the CR LF line ends: an XML parser turns a literal CR LF into a single
    // LF, while the encoded bytes come back exactly.
    return QString::fromLatin1(TextCodec::Encode(TextLines::Join(lines)).toBase64());
}

// A missing item gives an empty text, so the caller still writes the element, just without a
// value.
QString IdOf(const TTMBaseItem* item)
{
    return item ? item->GetIdText() : QString();
}

// Each method writes a complete element, closing what it opens, so the calls can be nested freely.
// Write errors are not reported by these methods; the stream writer remembers them, and HasError
// tells of them at the end.
class TWriter {
public:
    explicit TWriter(QIODevice* device)
        : m_xml(device)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(2);
    }

    bool HasError() const { return m_xml.hasError(); }

    // Categories come before the tasks that name them by id, and tasks and resources before the
    // assignments that link them, so a reader going from top to bottom has met the target of a
    // reference before the reference.
    void Document(const ITMKernel& kernel)
    {
        m_xml.writeStartElement(QStringLiteral("TVXML"));
        m_xml.writeStartElement(QStringLiteral("Header"));
        Text("Version", QString::number(FormatVersion::Current));
        // The mask keeps the low seven bits, so the number lies between 0 and 127: a code of 0x83
        // would be written as 3. Priority and Status in Task are masked the same way.
        Text("Type", QString::number(EditionCode() & 0x7F));
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("Body"));
        Categories(*kernel.CategoryManager());
        Tasks(*kernel.TaskManager());
        Resources(*kernel.ResourceManager());
        Assignments(*kernel.AssignmentManager());
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    void Text(const char* name, const QString& value)
    {
        m_xml.writeTextElement(QLatin1String(name), XmlSafe(value));
    }

    // The stream writer splits a "]]>" in the value over two sections, so the
    // text reads back unchanged.
    void CData(const char* name, const QString& value)
    {
        // Escaping does not exist inside a CDATA section, and forbidden characters are forbidden
        // there too, so the value needs XmlSafe just as plain text does.
        m_xml.writeStartElement(QLatin1String(name));
        m_xml.writeCDATA(XmlSafe(value));
        m_xml.writeEndElement();
    }

    void Categories(const ITMCategoryManager& categories)
    {
        m_xml.writeStartElement(QStringLiteral("CategoryManager"));
        m_xml.writeStartElement(QStringLiteral("CategoryRoot"));
        // The root gets no id or name in the file; only its descendants are written as Category
        // elements. Without a root, CategoryRoot stays empty.
        if (const ITMCategory* root = categories.Root())
            SubCategories(*root);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // The children of a category in display order; nothing for a leaf.
    void SubCategories(const ITMCategory& parent)
    {
        if (parent.ChildCount() == 0)
            return;
        m_xml.writeStartElement(QStringLiteral("SubCategories"));
        for (int i = 0; i < parent.ChildCount(); ++i) {
            const ITMCategory* child = parent.Child(i);
            m_xml.writeStartElement(QStringLiteral("Category"));
            Text("id", child->GetIdText());
            CData("name", child->GetName());
            Text("ImageIndex", QString::number(child->GetImageIndex()));
            // The recursion runs before the Category element is closed, so the tree's depth shows
            // as nesting, and a child needs no reference to its parent.
            SubCategories(*child);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    void Tasks(const ITMTaskManager& tasks)
    {
        m_xml.writeStartElement(QStringLiteral("TaskManager"));
        m_xml.writeStartElement(QStringLiteral("Tasks"));
        for (int i = 0; i < tasks.Count(); ++i)
            Task(*tasks.GetTask(i));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    void Task(const ITMTask& task)
    {
        m_xml.writeStartElement(QStringLiteral("Task"));
        Text("Id", task.GetIdText());
        CData("Name", task.GetName());
        Text("Priority", QString::number(TaskCodes::ToByte(task.GetPriority()) & 0x7F));
        Text("PriorityStr", TaskCodes::Token(task.GetPriority()));
        // DueDate, DateOpened and DateCompleted are left out when they do not apply, rather than
        // written empty, so a reader must accept a task without them. A task at 0 percent that is
        // not done has neither of the last two.
        if (task.GetHasDueDate())
            Text("DueDate", DateText(task.GetDueDate()));
        Text("Done", task.GetDone() ? QStringLiteral("True") : QStringLiteral("False"));
        // Written even for a task without a category, then as an empty element.
        Text("CategoryId", IdOf(task.GetCategory()));
        Text("Complete", QString::number(task.GetComplete()));
        Text("Status", QString::number(TaskCodes::ToByte(task.GetStatus()) & 0x7F));
        Text("StatusStr", TaskCodes::Token(task.GetStatus()));
        Text("DateCreated", DateText(task.GetDateCreated()));
        if (task.GetComplete() > 0)
            Text("DateOpened", DateText(task.GetDateOpened()));
        Text("DateModified", DateText(task.GetDateModified()));
        if (task.GetDone())
            Text("DateCompleted", DateText(task.GetDateCompleted()));
        Text("URL", task.GetURL());
        Text("EstimatedTime", FloatText(task.GetEstimatedTime()));
        Text("ActualTime", FloatText(task.GetActualTime()));
        CData("NotePlainText", NoteBase64(task.NotePlainText()));
        CData("NoteRTFText", NoteBase64(task.NoteRTFText()));
        m_xml.writeEndElement();
    }

    void Resources(const ITMResourceManager& resources)
    {
        m_xml.writeStartElement(QStringLiteral("ResourceManager"));
        // With no resources the inner list element is left out, and Assignments does likewise.
        // Tasks differs: its inner element is there even when empty.
        if (resources.Count() > 0) {
            m_xml.writeStartElement(QStringLiteral("Resources"));
            for (int i = 0; i < resources.Count(); ++i)
                Resource(*resources.GetResource(i));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    void Resource(const ITMResource& resource)
    {
        m_xml.writeStartElement(QStringLiteral("Resource"));
        Text("id", resource.GetIdText());
        CData("name", resource.GetName());
        CData("Department", resource.GetDepartment());
        CData("EMail", resource.GetEMail());
        CData("Address", resource.GetAddress());
        CData("Phone", resource.GetPhone());
        CData("Jobtitle", resource.GetJobtitle());
        m_xml.writeEndElement();
    }

    void Assignments(const ITMAssignmentManager& assignments)
    {
        m_xml.writeStartElement(QStringLiteral("AssignmentManager"));
        if (assignments.Count() > 0) {
            m_xml.writeStartElement(QStringLiteral("Assignments"));
            for (int i = 0; i < assignments.Count(); ++i)
                Assignment(*assignments.GetAssignment(i));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    // A link whose task or resource did not resolve when the database was read
    // keeps its element with an empty reference, as the database file keeps it.
    void Assignment(const ITMAssignment& assignment)
    {
        m_xml.writeStartElement(QStringLiteral("Assignment"));
        Text("id", assignment.GetIdText());
        Text("ResourceId", IdOf(assignment.GetResource()));
        Text("TaskId", IdOf(assignment.GetTask()));
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
};

}  // namespace

// Replaces each character XML cannot carry by U+FFFD, one for one, so the result is as long as the
// input and the reserved size is enough. The text "A", 0x01, "B" comes out as "A", U+FFFD, "B".
QString XmlSafe(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    const QChar replacement(QChar::ReplacementCharacter);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A proper surrogate pair stands for a character from 0x10000 to 0x10FFFF, all allowed, so
        // both halves are copied and the index skips the second. A half on its own falls to the
        // other branch and is replaced, as IsXmlChar refuses the surrogate range.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            safe.append(c);
            safe.append(text.at(++i));
        } else {
            safe.append(IsXmlChar(c.unicode()) ? c : replacement);
        }
    }
    return safe;
}

void Export(const ITMKernel& kernel, QIODevice* device)
{
    if (!device || !device->isWritable())
        throw EWriteError(QCoreApplication::translate("TXmlDataFile", "the XML data file cannot be written: the device is not open for writing").toStdString());
    // The size of the array counts the closing zero byte, which must not get into the file.
    const qint64 declarationSize = static_cast<qint64>(sizeof(kDeclaration) - 1);
    if (device->write(kDeclaration, declarationSize) != declarationSize)
        throw EWriteError(QCoreApplication::translate("TXmlDataFile", "the XML data file cannot be written: %1").arg(device->errorString()).toStdString());
    // The writer starts where the declaration ended and never writes one of its own; a call to
    // writeStartDocument would put a second one into the file.
    TWriter writer(device);
    writer.Document(kernel);
    // One check at the end is enough, since the stream writer's error state stays set once a write
    // has failed.
    if (writer.HasError())
        throw EWriteError(QCoreApplication::translate("TXmlDataFile", "the XML data file cannot be written: %1").arg(device->errorString()).toStdString());
}

void ExportToFile(const ITMKernel& kernel, const QString& fileName)
{
    ExportFile file(fileName);
    // Throws in every case, so nothing after a call to it runs. The error text is read at the
    // moment of failure. Both values go into one arg call, so a file name that contains "%2" is
    // not itself filled in.
    const auto fail = [&] {
        throw EWriteError(
            QCoreApplication::translate("TXmlDataFile", "Cannot write the file \"%1\": %2").arg(fileName, file.ErrorString()).toStdString());
    };
    if (!file.Open())
        fail();
    try {
        Export(kernel, file.Device());
    } catch (const EWriteError&) {
        fail();
    }
    // Committing can fail as well, so the export counts as done only when this returns true.
    if (!file.Commit())
        fail();
}

}  // namespace XmlDataFile
