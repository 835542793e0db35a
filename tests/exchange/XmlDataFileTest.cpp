/*
 * Checks the XML export of a whole database. The fixture fills a kernel through small helpers and
 * exports it to memory, and the tests compare the full document, parse it back, or export to
 * devices and paths that fail. Names, links and ids have to survive unchanged wherever XML can
 * hold them, and references that lead nowhere become empty elements. A failed write must surface
 * as EWriteError. The edition code is shared by the whole process and ends up in the header, so
 * the fixture sets it for each test and restores it afterwards.
 */
#include "exchange/XmlDataFile.h"

#include "base/Edition.h"
#include "base/KernelErrors.h"
#include "document/TMFacade.h"
#include "kernel/ITMCategory.h"
#include "kernel/ITMResource.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::Dt;

namespace {

// Expects a tail of two characters, which completes the last group to twelve: "C1" gives
// {00000000-0000-0000-0000-0000000000C1}. Fixed ids are what make the expected document below
// possible.
QString Id(const char* tail)
{
    return QStringLiteral("{00000000-0000-0000-0000-0000000000%1}").arg(QLatin1String(tail));
}

// A device that takes a fixed number of bytes and then refuses, like a full disk.
class TFullDevice : public QIODevice {
public:
    explicit TFullDevice(qint64 room)
        : m_room(room)
    {
        // Opened here so that a test can pass the device straight to the exporter.
        open(QIODevice::WriteOnly);
    }

protected:
    // QIODevice requires this override; the device is only ever written to.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        // A block that does not fit is refused as a whole and leaves the room as it was, so a
        // smaller block may still succeed later. An exporter that looked only at its last write
        // could miss the failure. A block of exactly the remaining size is accepted.
        if (size > m_room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};

// The kernel member is built before the constructor body runs, so it is created under the previous
// edition and Crew applies from then on.
class XmlDataFileTest : public ::testing::Test {
protected:
    XmlDataFileTest() { SetEditionCode(Edition::Crew); }
    ~XmlDataFileTest() override { SetEditionCode(m_edition); }

    QByteArray Exported() const
    {
        // Each call exports into a fresh array, so two results can be compared or measured without
        // one affecting the other.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        XmlDataFile::Export(kernel, &buffer);
        return bytes;
    }

    ITMCategory* AddCategory(ITMCategory* parent, const char* id, const QString& name, int image)
    {
        ITMCategory* c = parent->AddChild();
        // Without an id the category keeps the one it got on creation, which suits tests that do
        // not compare ids. The task and resource helpers do the same.
        if (id)
            c->SetIdText(Id(id));
        c->SetName(name);
        c->SetImageIndex(image);
        return c;
    }

    ITMTask* AddTask(const char* id, const QString& name, ITMCategory* category)
    {
        ITMTask* t = kernel.Tasks()->NewTask();
        if (id)
            t->SetIdText(Id(id));
        t->SetName(name);
        t->SetCategory(category);
        // Announced last, when id, name and category are in place, so whoever is notified sees the
        // finished task.
        kernel.Tasks()->NotifyAdded(t);
        return t;
    }

    ITMResource* AddResource(const char* id, const QString& name)
    {
        ITMResource* r = kernel.ResourceManager()->NewResource();
        if (id)
            r->SetIdText(Id(id));
        r->SetName(name);
        kernel.ResourceManager()->NotifyAdded(r);
        return r;
    }

    // Must stay ahead of the kernel, which is given its address.
    TScriptedPrompt prompt;
    TTMFacade kernel{&prompt};

private:
    // Member initialisers run before the constructor body, so this holds the edition from before
    // the switch to Crew, and the destructor puts it back.
    quint8 m_edition = EditionCode();
};

// Every element of a parsed document named `name`, as its text.
std::vector<QString> TextsOf(const QByteArray& document, const QString& name, QString* error)
{
    std::vector<QString> texts;
    // The name comparison respects case, which is how callers tell "name" from "Name".
    // readElementText joins neighbouring CDATA sections and plain text into one string and moves
    // the reader past the element.
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name)
            texts.push_back(reader.readElementText());
    }
    *error = reader.hasError() ? reader.errorString() : QString();
    return texts;
}

}  // namespace

TEST_F(XmlDataFileTest, WritesTheWholeTreeOfASmallDatabase)
{
    ITMCategory* root = kernel.CategoryManager()->Root();
    ITMCategory* work = AddCategory(root, "C1", QStringLiteral("Work"), 1);
    ITMCategory* reports = AddCategory(work, "C2", QString::fromUtf8("Reports & Zoë"), 2);
    ITMCategory* home = AddCategory(root, "C3", QStringLiteral("Home"), 3);

    // Due, opened, not done, with notes, effort and a link.
    ITMTask* report = AddTask("F1", QStringLiteral("Write <report>"), reports);
    report->SetPriority(TaskPriority::High);
    report->SetHasDueDate(true);
    report->SetDueDate(Dt(2024, 6, 3, 14, 7, 9));
    report->SetStatus(TaskStatus::Open);
    report->SetComplete(40);
    report->SetEstimatedTime(2.5);
    // Has no finite decimal form, so it shows the precision of the export: 15 significant digits,
    // 0.0416666666666667. The whole number 0 is written without a decimal point.
    report->SetActualTime(1.0 / 24);
    report->SetURL(QStringLiteral("http://example.org/?a=1&b=2"));
    // Notes are not written as typed but in encoded form inside CDATA. The non-ASCII letters here
    // and in the next task cover texts beyond plain ASCII, and an empty note gives an empty CDATA
    // section.
    report->SetNotePlainText({QStringLiteral("Line 1"), QString::fromUtf8("Zoë")});
    report->SetNoteRTFText({QString::fromUtf8("{\\rtf1 Zoë}")});
    report->SetDateCreated(Dt(2024, 5, 1, 8, 0, 0));
    report->SetDateOpened(Dt(2024, 5, 2, 9, 15, 30));
    report->SetDateModified(Dt(2024, 5, 14, 17, 45, 0));

    // Done, without due date.
    ITMTask* chore = AddTask("F2", QStringLiteral("Done one"), home);
    // Nothing else sets the progress or the status of this task, yet the expected document has
    // Complete 100 and Status 5: marking a task done changes both.
    chore->SetDone(true);
    chore->SetNotePlainText({QString::fromUtf8("日本")});
    chore->SetDateCreated(Dt(2024, 4, 1));
    chore->SetDateOpened(Dt(2024, 4, 2, 10, 0, 0));
    chore->SetDateModified(Dt(2024, 4, 3, 11, 0, 0));
    chore->SetDateCompleted(Dt(2024, 4, 3, 11, 0, 59));

    // Open at 0 %, no category (its category did not resolve when read), empty notes.
    ITMTask* idle = AddTask("F3", QStringLiteral("Idle"), nullptr);
    // The opening date is never set on this task, and its DateOpened element is missing from the
    // output. Missing dates are left out altogether, while a missing category or link still gets
    // an empty element.
    idle->SetStatus(TaskStatus::Open);
    idle->SetComplete(0);
    idle->SetDateCreated(Dt(2024, 5, 15, 10, 30, 0));
    idle->SetDateModified(Dt(2024, 5, 15, 10, 30, 0));

    ITMResource* ana = AddResource("E1", QStringLiteral("Ana Ruiz"));
    ana->SetDepartment(QStringLiteral("Sales"));
    ana->SetEMail(QStringLiteral("ana@example.org"));
    ana->SetAddress(QStringLiteral("1 Main St"));
    ana->SetPhone(QStringLiteral("555-0100"));
    ana->SetJobtitle(QStringLiteral("Lead"));
    // Set on purpose although the expected document has no element for it: the export does not
    // carry this field.
    ana->SetFtpFileName(QStringLiteral("ana.html"));
    // Assign creates the link with an id of its own, which is replaced to make the output
    // predictable.
    kernel.AssignmentManager()->Assign(report, ana)->SetIdText(Id("A1"));
    // A link whose task did not resolve when the database was read.
    ITMAssignment* stray = kernel.AssignmentManager()->NewAssignment();
    // Only the id and the resource are set. The export must still write this link, with an empty
    // TaskId, rather than skip it or fail on the missing task.
    stray->SetIdText(Id("A2"));
    stray->SetResource(ana);

    // Compared as one text, so indentation, element order and the case of the element names all
    // count: categories and resources write "id" and "name", tasks "Id" and "Name". Priority and
    // status appear twice, as a number and as a word.
    const char* expected = R"(<?xml version="1.0" encoding="utf-8"?>
<TVXML>
  <Header>
    <Version>21</Version>
    <Type>2</Type>
  </Header>
  <Body>
    <CategoryManager>
      <CategoryRoot>
        <SubCategories>
          <Category>
            <id>{00000000-0000-0000-0000-0000000000C1}</id>
            <name><![CDATA[Work]]></name>
            <ImageIndex>1</ImageIndex>
            <SubCategories>
              <Category>
                <id>{00000000-0000-0000-0000-0000000000C2}</id>
                <name><![CDATA[Reports & Zoë]]></name>
                <ImageIndex>2</ImageIndex>
              </Category>
            </SubCategories>
          </Category>
          <Category>
            <id>{00000000-0000-0000-0000-0000000000C3}</id>
            <name><![CDATA[Home]]></name>
            <ImageIndex>3</ImageIndex>
          </Category>
        </SubCategories>
      </CategoryRoot>
    </CategoryManager>
    <TaskManager>
      <Tasks>
        <Task>
          <Id>{00000000-0000-0000-0000-0000000000F1}</Id>
          <Name><![CDATA[Write <report>]]></Name>
          <Priority>3</Priority>
          <PriorityStr>High</PriorityStr>
          <DueDate>2024-06-03 14:07:09</DueDate>
          <Done>False</Done>
          <CategoryId>{00000000-0000-0000-0000-0000000000C2}</CategoryId>
          <Complete>40</Complete>
          <Status>1</Status>
          <StatusStr>Open</StatusStr>
          <DateCreated>2024-05-01 08:00:00</DateCreated>
          <DateOpened>2024-05-02 09:15:30</DateOpened>
          <DateModified>2024-05-14 17:45:00</DateModified>
          <URL>http://example.org/?a=1&amp;b=2</URL>
          <EstimatedTime>2.5</EstimatedTime>
          <ActualTime>0.0416666666666667</ActualTime>
          <NotePlainText><![CDATA[TGluZSAxDQpab+sNCg==]]></NotePlainText>
          <NoteRTFText><![CDATA[e1xydGYxIFpv630NCg==]]></NoteRTFText>
        </Task>
        <Task>
          <Id>{00000000-0000-0000-0000-0000000000F2}</Id>
          <Name><![CDATA[Done one]]></Name>
          <Priority>2</Priority>
          <PriorityStr>Normal</PriorityStr>
          <Done>True</Done>
          <CategoryId>{00000000-0000-0000-0000-0000000000C3}</CategoryId>
          <Complete>100</Complete>
          <Status>5</Status>
          <StatusStr>Ok</StatusStr>
          <DateCreated>2024-04-01 00:00:00</DateCreated>
          <DateOpened>2024-04-02 10:00:00</DateOpened>
          <DateModified>2024-04-03 11:00:00</DateModified>
          <DateCompleted>2024-04-03 11:00:59</DateCompleted>
          <URL></URL>
          <EstimatedTime>0</EstimatedTime>
          <ActualTime>0</ActualTime>
          <NotePlainText><![CDATA[5pel5pysDQo=]]></NotePlainText>
          <NoteRTFText><![CDATA[]]></NoteRTFText>
        </Task>
        <Task>
          <Id>{00000000-0000-0000-0000-0000000000F3}</Id>
          <Name><![CDATA[Idle]]></Name>
          <Priority>2</Priority>
          <PriorityStr>Normal</PriorityStr>
          <Done>False</Done>
          <CategoryId></CategoryId>
          <Complete>0</Complete>
          <Status>1</Status>
          <StatusStr>Open</StatusStr>
          <DateCreated>2024-05-15 10:30:00</DateCreated>
          <DateModified>2024-05-15 10:30:00</DateModified>
          <URL></URL>
          <EstimatedTime>0</EstimatedTime>
          <ActualTime>0</ActualTime>
          <NotePlainText><![CDATA[]]></NotePlainText>
          <NoteRTFText><![CDATA[]]></NoteRTFText>
        </Task>
      </Tasks>
    </TaskManager>
    <ResourceManager>
      <Resources>
        <Resource>
          <id>{00000000-0000-0000-0000-0000000000E1}</id>
          <name><![CDATA[Ana Ruiz]]></name>
          <Department><![CDATA[Sales]]></Department>
          <EMail><![CDATA[ana@example.org]]></EMail>
          <Address><![CDATA[1 Main St]]></Address>
          <Phone><![CDATA[555-0100]]></Phone>
          <Jobtitle><![CDATA[Lead]]></Jobtitle>
        </Resource>
      </Resources>
    </ResourceManager>
    <AssignmentManager>
      <Assignments>
        <Assignment>
          <id>{00000000-0000-0000-0000-0000000000A1}</id>
          <ResourceId>{00000000-0000-0000-0000-0000000000E1}</ResourceId>
          <TaskId>{00000000-0000-0000-0000-0000000000F1}</TaskId>
        </Assignment>
        <Assignment>
          <id>{00000000-0000-0000-0000-0000000000A2}</id>
          <ResourceId>{00000000-0000-0000-0000-0000000000E1}</ResourceId>
          <TaskId></TaskId>
        </Assignment>
      </Assignments>
    </AssignmentManager>
  </Body>
</TVXML>
)";
    EXPECT_EQ(QString::fromUtf8(Exported()), QString::fromUtf8(expected));
}

TEST_F(XmlDataFileTest, EmptyManagersKeepTheirElementsWithoutChildren)
{
    // Replaces the Crew edition set by the fixture, which changes Type in the header from 2 to 0.
    SetEditionCode(Edition::Solo);
    // The managers differ when empty: the root category and the task list stay as empty elements
    // inside their managers, while the resource and assignment managers have no child at all.
    const char* expected = R"(<?xml version="1.0" encoding="utf-8"?>
<TVXML>
  <Header>
    <Version>21</Version>
    <Type>0</Type>
  </Header>
  <Body>
    <CategoryManager>
      <CategoryRoot/>
    </CategoryManager>
    <TaskManager>
      <Tasks/>
    </TaskManager>
    <ResourceManager/>
    <AssignmentManager/>
  </Body>
</TVXML>
)";
    EXPECT_EQ(QString::fromUtf8(Exported()), QString::fromUtf8(expected));
}

TEST_F(XmlDataFileTest, EveryNameReadsBackUnchangedAndTheDocumentStaysWellFormed)
{
    // Texts that end a CDATA section, escape-worthy and non-ASCII texts, and
    // characters XML 1.0 cannot hold at all (they arrive as U+FFFD).
    struct Case {
        // Written to the name, link and job title fields, then compared with readBack after
        // parsing.
        QString name;
        QString readBack;
    };
    // U+0007 is a control character that XML 1.0 does not allow, not even as a character
    // reference.
    const QString bell = QString(QChar(7));
    // Half of a surrogate pair, which is no character by itself. Unlike the complete pair of the
    // emoji below, it has to be replaced.
    const QString lone = QString(QChar(0xD800));
    // A "]]>" inside a text would close its CDATA section early, so it has to be divided over two
    // sections, which a parser joins again. "x]]>]]>y]]" has two of them in a row and also ends in
    // brackets that meet the closing mark of the section.
    const Case cases[] = {
        {QStringLiteral("a]]>b"), QStringLiteral("a]]>b")},
        {QStringLiteral("]]>"), QStringLiteral("]]>")},
        {QStringLiteral("x]]>]]>y]]"), QStringLiteral("x]]>]]>y]]")},
        {QStringLiteral("<![CDATA[ & </name>"), QStringLiteral("<![CDATA[ & </name>")},
        {QString::fromUtf8("Zoë 日本 😀"), QString::fromUtf8("Zoë 日本 😀")},
        {QStringLiteral("tab\there"), QStringLiteral("tab\there")},
        {QStringLiteral("bell") + bell, QStringLiteral("bell") + QChar(QChar::ReplacementCharacter)},
        {QStringLiteral("half") + lone + QStringLiteral("pair"),
         QStringLiteral("half") + QChar(QChar::ReplacementCharacter) + QStringLiteral("pair")},
    };
    std::vector<QString> expected;
    for (const Case& c : cases) {
        AddCategory(kernel.CategoryManager()->Root(), nullptr, c.name, 0);
        // The link is written as escaped text and the names as CDATA, so using the same text for
        // both runs each case through both ways of writing.
        AddTask(nullptr, c.name, nullptr)->SetURL(c.name);
        ITMResource* r = AddResource(nullptr, c.name);
        r->SetJobtitle(c.name);
        expected.push_back(c.readBack);
    }

    QString error;
    const QByteArray document = Exported();
    // Categories and resources write "name", tasks "Name"; ids are fresh here.
    const std::vector<QString> lower = TextsOf(document, QStringLiteral("name"), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Categories come before resources in the document, and both write "name" in lower case, so
    // the expected list appears twice in a row.
    std::vector<QString> categoriesThenResources = expected;
    categoriesThenResources.insert(categoriesThenResources.end(), expected.begin(), expected.end());
    EXPECT_EQ(lower, categoriesThenResources);
    // These calls overwrite error without checking it again. They parse the same bytes as the
    // first call, which has already shown the document to be well formed.
    EXPECT_EQ(TextsOf(document, QStringLiteral("Name"), &error), expected);
    EXPECT_EQ(TextsOf(document, QStringLiteral("URL"), &error), expected);
    EXPECT_EQ(TextsOf(document, QStringLiteral("Jobtitle"), &error), expected);
}

TEST_F(XmlDataFileTest, ADeviceThatRefusesBytesFailsTheExport)
{
    AddTask("F1", QStringLiteral("Task"), nullptr);
    // The full size, measured by an export that succeeds. The kernel does not change afterwards,
    // so the exports below need exactly this many bytes.
    const qint64 size = Exported().size();
    // The device gives out at the very start, within the XML declaration, halfway, and on the last
    // byte. The last case fails only if the exporter also notices an error in its final write.
    for (const qint64 room : {qint64(0), qint64(10), size / 2, size - 1}) {
        TFullDevice device(room);
        EXPECT_THROW(XmlDataFile::Export(kernel, &device), EWriteError) << room;
    }
    // Room for every byte and not one more, which shows that the failures above come from the
    // missing space alone.
    TFullDevice roomy(size);
    EXPECT_NO_THROW(XmlDataFile::Export(kernel, &roomy));

    // A buffer that was never opened takes no bytes, and this must be reported in the same way as
    // a full device.
    QBuffer closed;
    EXPECT_THROW(XmlDataFile::Export(kernel, &closed), EWriteError);
}

TEST_F(XmlDataFileTest, AFileIsWrittenWholeOrNotAtAll)
{
    AddTask("F1", QStringLiteral("Task"), nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo_export_file.tvxml"));
    {
        // The braces close the old file before the export replaces it, so its content is on disk
        // and no handle is left open.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older export, longer than the new one would need to be to leave a tail behind");
    }
    XmlDataFile::ExportToFile(kernel, path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Comparing the whole content shows that nothing of the old file is left and that the file
    // holds the same bytes as an export to memory.
    EXPECT_EQ(written.readAll(), Exported());

    const QString nowhere = dir.filePath(QStringLiteral("missing/folder/export.tvxml"));
    // Written as try and catch instead of EXPECT_THROW because the message is checked too. If
    // nothing is thrown, ADD_FAILURE reports it.
    try {
        XmlDataFile::ExportToFile(kernel, nowhere);
        ADD_FAILURE() << "a file in a missing folder was reported as written";
    } catch (const EWriteError& e) {
        // The message has to name the full path, so that a user can tell which file could not be
        // written.
        EXPECT_NE(std::string(e.what()).find(nowhere.toStdString()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(QFile::exists(nowhere));
}
