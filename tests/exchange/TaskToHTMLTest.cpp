/*
 * Checks the HTML made from tasks, from single field texts up to whole pages. The fixture builds
 * two tasks, one with markup, a link and a note and one nearly bare, and each page test first
 * picks the visible columns and then compares the list of lines the renderer produced. Several
 * tasks give a table with a header row, a single task gives caption and value pairs, and no tasks
 * give nothing. The last tests call the static text helpers directly, without a fixture.
 */
#include "exchange/TaskToHTML.h"

#include "kernel/ITMCategory.h"
#include "servers/PublishFakes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using publish_test::TPublishWorld;
using testing_support::Dt;

namespace {

// Shows exactly the columns at these positions of the column list.
void ShowOnly(TTaskColumnList& columns, std::initializer_list<int> positions)
{
    // One character per column, '1' for shown and '0' for hidden. With {3}, only the fourth
    // character becomes '1' and every other column is hidden. Positions must be below Count(), as
    // they index the string directly.
    QString mask(columns.Count(), QLatin1Char('0'));
    for (int position : positions)
        mask[position] = QLatin1Char('1');
    columns.ApplyVisibleMask(mask);
}

// Done, Name, Priority, Hyperlink and Note.
constexpr std::initializer_list<int> SomeColumns = {1, 3, 4, 14, 19};

// Member order matters here: html is built from columns and from the world's assignment manager,
// so both must exist before it. The tests change columns after html is built and expect the next
// rendering to follow.
struct Html : ::testing::Test {
    TPublishWorld world;
    TTaskColumnList columns;
    TTaskToHTML html{columns, world.kernel.AssignmentManager()};
    ITMTask* report = nullptr;
    ITMTask* call = nullptr;

    Html()
    {
        // The name carries tags and the note below carries <, & and quotes, so a place that
        // forgets to escape shows up in the expected lines. The second task has neither link nor
        // note, which covers the empty cases.
        report = world.AddTask(QStringLiteral("Write <b>report</b>"), 0, TaskPriority::High);
        report->SetURL(QStringLiteral("http://example.org/?a=1&b=2"));
        report->SetNotePlainText({QStringLiteral("first line"), QStringLiteral("a < b & \"c\"")});
        call = world.AddTask(QStringLiteral("Call"), 0, TaskPriority::Low);
        call->SetDone(true);
    }
};

}  // namespace

TEST_F(Html, ATablePageHasAHeaderRowARowPerTaskAndANoteRowWhereThereIsANote)
{
    ShowOnly(columns, SomeColumns);
    QStringList lines;
    // The title goes into the page exactly as given, tags included, both in the title element and
    // in the heading. Callers that want it escaped must do so themselves; task names, in contrast,
    // are escaped by the renderer.
    html.RenderPage(lines, {report, call}, QStringLiteral("Tasks <i>of</i> Ann"));
    // Every tag and every cell text is a list entry of its own, so the comparison also fixes how
    // the output is split. Five columns are shown, but the note gets no header cell. It takes a
    // row of its own below its task, with colspan 4 for Done, Name, Priority and Hyperlink. The
    // task without a link gets a blank in that cell and, having no note, no note row.
    const QStringList expected = {
        "<html>", "<head>", "<title>", "Tasks <i>of</i> Ann", "</title>", "</head>", "<body>",
        "<h3>Tasks <i>of</i> Ann</h3>",
        R"(<table border="1" cellpaddig="0" cellspacing="0" width="100%">)",
        "<tr>", "<th>", "Done", "</th>", "<th>", "Name", "</th>", "<th>", "Priority", "</th>", "<th>", "Hyperlink",
        "</th>", "</tr>",
        "<tr>",
        R"(<td align="center">)", "Uncomplete", "</td>",
        R"(<td align="left">)", "Write &lt;b&gt;report&lt;/b&gt;", "</td>",
        R"(<td align="center">)", "High", "</td>",
        R"(<td align="left">)", R"(<a href="http://example.org/?a=1&amp;b=2">http://example.org/?a=1&amp;b=2</a>)",
        "</td>",
        "</tr>",
        "<tr>", R"(<td colspan="4">)", "<pre><i>first line\r\na &lt; b &amp; &quot;c&quot;\r\n</i></pre>", "</td>",
        "</tr>",
        "<tr>",
        R"(<td align="center">)", "Complete", "</td>",
        R"(<td align="left">)", "Call", "</td>",
        R"(<td align="center">)", "Low", "</td>",
        R"(<td align="left">)", "&nbsp;", "</td>",
        "</tr>",
        "</table>",
        "</body></html>",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(Html, ASingleTaskPageListsCaptionAndValuePairsAndThenTheNote)
{
    ShowOnly(columns, SomeColumns);
    QStringList lines;
    // The same call with just one task switches to the caption and value layout.
    html.RenderPage(lines, {report}, QStringLiteral("Tasks Info"));
    // The note is again left out of the pairs and follows the closed table. Each of its lines, the
    // last included, ends with CR LF inside the pre element.
    const QStringList expected = {
        "<html>", "<head>", "<title>", "Tasks Info", "</title>", "</head>", "<body>", "<h3>Tasks Info</h3>",
        R"(<table border="0" cellpaddig="2" cellspacing="2">)",
        "<tr>", R"(<td align="right">)", "<b>Done:</b>", "</td>", "<td>", "Uncomplete", "</td>", "</tr>",
        "<tr>", R"(<td align="right">)", "<b>Name:</b>", "</td>", "<td>", "Write &lt;b&gt;report&lt;/b&gt;", "</td>",
        "</tr>",
        "<tr>", R"(<td align="right">)", "<b>Priority:</b>", "</td>", "<td>", "High", "</td>", "</tr>",
        "<tr>", R"(<td align="right">)", "<b>Hyperlink:</b>", "</td>", R"(<td align="left">)",
        R"(<a href="http://example.org/?a=1&amp;b=2">http://example.org/?a=1&amp;b=2</a>)", "</td>", "</tr>",
        "</table>",
        "<br><pre><i>first line\r\na &lt; b &amp; &quot;c&quot;\r\n</i></pre>",
        "</body></html>",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(Html, NoTasksGiveNoPageAndAHiddenNoteColumnGivesNoNoteRows)
{
    QStringList lines;
    html.RenderPage(lines, {}, QStringLiteral("Empty"));
    EXPECT_TRUE(lines.isEmpty());

    // Position 3 is the name column. The note at 19 is now hidden, so the first task's note must
    // not show although the task still has one.
    ShowOnly(columns, {3});
    html.RenderTable(lines, {report, call});
    EXPECT_EQ(lines.join(QLatin1Char('|')),
              QStringLiteral(R"(<table border="1" cellpaddig="0" cellspacing="0" width="100%">|<tr>|<th>|Name|</th>|</tr>|)"
                             R"(<tr>|<td align="left">|Write &lt;b&gt;report&lt;/b&gt;|</td>|</tr>|)"
                             R"(<tr>|<td align="left">|Call|</td>|</tr>|</table>)"));
    // Starts from an empty list so that the next check sees only what RenderSingle wrote.
    lines.clear();
    html.RenderSingle(lines, *report);
    EXPECT_FALSE(lines.join(QString()).contains(QLatin1String("<pre>")));
}

TEST_F(Html, WithOnlyTheNoteColumnShownRowsAreEmptyAndTheNoteSpansZeroColumns)
{
    // The note does not count as a cell column, so no cells remain: the header and both task rows
    // are still written but empty, and the note row spans 0 columns.
    ShowOnly(columns, {19});
    QStringList lines;
    html.RenderTable(lines, {report, call});
    const QStringList expected = {
        R"(<table border="1" cellpaddig="0" cellspacing="0" width="100%">)",
        "<tr>", "</tr>",
        "<tr>", "</tr>",
        "<tr>", R"(<td colspan="0">)", "<pre><i>first line\r\na &lt; b &amp; &quot;c&quot;\r\n</i></pre>", "</td>", "</tr>",
        "<tr>", "</tr>",
        "</table>",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(Html, EveryFieldCodeGivesItsTextEscapedButTheNoteAndTheLinkAsTyped)
{
    ITMCategory* category = world.kernel.CategoryManager()->Root()->Child(0);
    category->SetName(QStringLiteral("Home & Garden"));
    ITMTask* t = world.AddTask(QStringLiteral("Fix \"fence\""), Dt(2024, 3, 5, 14, 7, 9), TaskPriority::Urgent);
    t->SetCategory(category);
    t->SetStatus(TaskStatus::Waiting);
    t->SetComplete(40);
    t->SetURL(QStringLiteral("http://a/?x=<1>"));
    t->SetNotePlainText({QStringLiteral("<n>")});
    t->SetEstimatedTime(1.5);
    t->SetActualTime(0.25);
    t->SetDateCreated(Dt(2024, 1, 2, 3, 4));
    t->SetDateOpened(Dt(2024, 1, 3, 5, 6));
    t->SetDateModified(Dt(2024, 1, 4, 7, 8));
    world.Assign(t, world.AddResource(QStringLiteral("Ann"), QStringLiteral("ann@example.org")));
    ITMResource* bob = world.AddResource(QStringLiteral("Bob"), QStringLiteral("bob@example.org"));
    bob->SetDepartment(QStringLiteral("R&D"));
    // Resource 0 is Ann, who was added first. Both people get a department so that code 20 has two
    // to join, in the same order as the names under code 19.
    world.kernel.ResourceManager()->GetResource(0)->SetDepartment(QStringLiteral("QA"));
    world.Assign(t, bob);

    struct Case {
        // A field code, which is not the same number as a column position. The name is code 1 but
        // stands at position 3, and code 19 gives the assigned people while position 19 is the
        // note column.
        qint32 code;
        QString expected;
    };
    // Codes 2 and 14 return the note and the link unescaped, so whoever puts them on a page must
    // escape them, as the page tests above show for both. An unknown code such as 99 gives a
    // blank, just as a missing date does.
    const Case cases[] = {
        {0, t->GetIdText()},
        {1, QStringLiteral("Fix &quot;fence&quot;")},
        {2, QStringLiteral("<n>\r\n")},
        {3, QStringLiteral("Urgent")},
        {4, QStringLiteral("3/5/24 2:07:09 PM")},
        {5, QStringLiteral("Uncomplete")},
        {6, QStringLiteral("Home &amp; Garden")},
        {11, QStringLiteral("40 %")},
        {12, TTaskToHTML::HtmlEscape(t->TimeLeftText())},
        {13, QStringLiteral("Waiting")},
        {14, QStringLiteral("http://a/?x=<1>")},
        {15, QStringLiteral("1/2/24 03:04")},
        {16, QStringLiteral("1/3/24 05:06")},
        {17, QStringLiteral("&nbsp;")},  // not done: no completion date
        {18, QStringLiteral("1/4/24 07:08")},
        {19, QStringLiteral("Ann, Bob")},
        {20, QStringLiteral("QA, R&amp;D")},
        {21, QStringLiteral("Note;Link;")},
        {22, QStringLiteral("3/5/24")},
        {23, t->DaysLeftText()},
        {24, TTaskToHTML::HtmlEscape(t->EstimatedTimeText())},
        {25, TTaskToHTML::HtmlEscape(t->ActualTimeText())},
        {99, QStringLiteral("&nbsp;")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(html.FieldText(*t, c.code), c.expected) << "field " << c.code;
    // The rows for 24 and 25 take their expected values from the task itself, so they would also
    // pass if both texts were the same. Efforts of 1.5 and 0.25 must read differently.
    EXPECT_NE(html.FieldText(*t, 24), html.FieldText(*t, 25));
    // Fixes the number that row 23 only compares with the task's own text. The task is due on 5
    // March 2024, so -71 holds only while the tests take 15 May 2024 as today.
    EXPECT_EQ(html.FieldText(*t, 23), QStringLiteral("-71"));
}

TEST(HtmlText, EscapingReplacesTheFourCharactersAmpersandFirstAndShowsNothingAsABlank)
{
    // The ampersand has to go first: replacing < before it would turn "<" into "&lt;" and then
    // into "&amp;lt;". Text that already looks escaped is escaped again, so "&lt;" shows on the
    // page as typed. The apostrophe stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"", "&nbsp;"},
        {"plain", "plain"},
        {"a & b", "a &amp; b"},
        {"<b>", "&lt;b&gt;"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"&lt;", "&amp;lt;"},
        {"it's", "it's"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TTaskToHTML::HtmlEscape(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

TEST(HtmlText, ALinkShowsItsAddressAndCannotLeaveItsAttribute)
{
    EXPECT_EQ(TTaskToHTML::LinkHtml(QString()), QStringLiteral("&nbsp;"));
    EXPECT_EQ(TTaskToHTML::LinkHtml(QStringLiteral("https://example.org/a/b.html")),
              QStringLiteral(R"(<a href="https://example.org/a/b.html">https://example.org/a/b.html</a>)"));
    // The quotes in the address become &quot;, so the href value runs on to its own closing quote
    // and the rest stays part of the address.
    EXPECT_EQ(TTaskToHTML::LinkHtml(QStringLiteral(R"(x" onmouseover="alert(1))")),
              QStringLiteral(R"html(<a href="x&quot; onmouseover=&quot;alert(1)">x&quot; onmouseover=&quot;alert(1)</a>)html"));
    // Maps the numbers 0, 1 and 2 to the words used in the align attributes.
    EXPECT_EQ(TTaskToHTML::AlignName(0), QStringLiteral("left"));
    EXPECT_EQ(TTaskToHTML::AlignName(1), QStringLiteral("right"));
    EXPECT_EQ(TTaskToHTML::AlignName(2), QStringLiteral("center"));
}
