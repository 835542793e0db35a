// Writes starting inputs for fuzz_csv_import into a folder: task files as the
// export writes them, and the variations of other writers and of damage that
// the import must cope with.
#include "FuzzSupport.h"

#include "document/TMFacade.h"
#include "exchange/CSVExport.h"
#include "kernel/ITMCategory.h"
#include "kernel/TMTask.h"
#include "kernel/TMTaskManager.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <cstdio>

namespace {

bool WriteSeed(const QDir& dir, const char* name, const QByteArray& bytes)
{
    QFile file(dir.filePath(QString::fromLatin1(name)));
    // A short write counts as a failure just like a file that cannot be opened, so a partly
    // written seed is reported.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

QByteArray Exported(TTMFacade& kernel)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TCSVExport(kernel.TaskManager(), &buffer).ExportTasks();
    return buffer.data();
}

// Makes three tasks: one with most fields set, one with text beyond ASCII, and one with nothing
// but a name, so the export has both filled and default columns.
void Populate(TTMFacade& kernel)
{
    bool created = false;
    ITMCategory* work = kernel.CategoryManager()->FindOrCreateByName(QStringLiteral("Work"), &created);
    ITMTaskManager* tasks = kernel.TaskManager();

    ITMTask* full = tasks->NewTask();
    // Puts quotes, a comma and a line break into one field, the characters that a CSV writer has
    // to quote or escape.
    full->SetName(QStringLiteral("Say \"hi\", then\r\nleave"));
    full->SetCategory(work);
    full->SetPriority(TaskPriority::High);
    full->SetHasDueDate(true);
    full->SetDueDate(DateUtil::EncodeDateTime(2024, 5, 20, 9, 30));
    full->SetEstimatedTime(0.5);
    // One third has no finite decimal form, so the exported text can only approximate it.
    full->SetActualTime(1.0 / 3);
    full->SetStatus(TaskStatus::Open);
    // Set after the status because the status rules can adjust the percentage.
    full->SetComplete(40);
    full->SetReminderDate(DateUtil::EncodeDate(2024, 5, 19));
    full->SetReminderTime(DateUtil::EncodeTime(8, 0));
    full->SetReminderOn(true);
    full->SetReminderSound(QStringLiteral("bell.wav"));
    full->SetURL(QStringLiteral("https://example.org/"));
    full->SetNotePlainText({QStringLiteral("line 1"), QStringLiteral("line 2")});
    full->SetNoteRTFText({QStringLiteral("{\\rtf1 x}")});

    ITMTask* done = tasks->NewTask();
    // In UTF-8 the accented letter takes two bytes and the last two characters three each, so byte
    // and character counts differ.
    done->SetName(QStringLiteral("caf\u00E9 \u65E5\u672C"));
    done->SetStatus(TaskStatus::Cancelled);

    ITMTask* plain = tasks->NewTask();
    plain->SetName(QStringLiteral("plain"));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 1;
    }
    // Comes before any task is made, so that dates read from Clock do not depend on when the seeds
    // are written.
    fuzz_support::FixEnvironment();
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // Creates the folder itself along with missing parents, and also succeeds when it already
    // exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    TTMFacade kernel;
    Populate(kernel);
    const QByteArray exported = Exported(kernel);
    QByteArray crlf = exported;
    // Matches a CR only between two quotes, the end of one record and the start of the next. The
    // line break inside the first task's name is left alone, and so is a CR at the very end of the
    // file, which no quote follows.
    crlf.replace("\"\r\"", "\"\r\n\"");
    QByteArray truncated = exported;
    truncated.chop(30);

    bool ok = WriteSeed(dir, "exported.csv", exported);
    // The write stands before "&& ok" so that it is carried out even after an earlier failure; the
    // other way round, one failed seed would skip all those after it.
    ok = WriteSeed(dir, "crlf.csv", crlf) && ok;
    ok = WriteSeed(dir, "truncated.csv", truncated) && ok;
    // Has its columns in a different order, one called "extra", and two records that carry the
    // same id but different values.
    ok = WriteSeed(dir, "reordered.csv",
                   "\"status\",\"extra\",\"name\",\"priority\",\"done\",\"category\",\"id\"\r"
                   "\"Ok\",\"x\",\"A\",\"Urgent\",\"False\",\"Home\",\"{11111111-2222-3333-4444-555555555555}\"\r"
                   "\"Waiting\",\"y\",\"B\",\"Bogus\",\"True\",\"Home\",\"{11111111-2222-3333-4444-555555555555}\"\r") &&
         ok;
    // Combines an unpadded date and time, the first and last years of four digits, a word instead
    // of a date, an exponent and a negative number. 1899-12-29 lies just before 1899-12-30, the
    // usual day zero of TDateTime. The last record has no line end.
    ok = WriteSeed(dir, "dates.csv",
                   "\"name\",\"due_date\",\"reminder_datetime\",\"date_created\",\"estimated_time\"\r"
                   "\"A\",\"2024-5-3 4:07\",\"0001-01-01 00:00:00\",\"9999-12-31 23:59:59\",\"1e-7\"\r"
                   "\"B\",\"\",\"soon\",\"1899-12-29 06:00:00\",\"-2.5\"") &&
         ok;
    // The header names one column but the third line has two fields; a regular record follows it,
    // so reading can be seen to go on or stop there.
    ok = WriteSeed(dir, "too_long.csv", "\"name\"\r\"A\"\r\"B\",\"C\"\r\"D\"\r") && ok;
    // What spreadsheets write: a byte-order mark, values unquoted where they
    // can be, booleans in capitals, ISO dates, CR LF; then the same as UTF-16.
    const QString sheet = QStringLiteral(
        "Name,Priority,Due_Date,Done,Status\r\nBuy milk,High,2024-05-20T09:30,FALSE,Open\r\n"
        "\"Mow, then rest\",,,TRUE,\r\n,,,,\r\nCaf\u00E9,Top,next week,maybe,Done\r\n,Low,2024-05-20,,\r\n");
    // toUtf8() writes no byte-order mark, so its three bytes are put in front by hand.
    ok = WriteSeed(dir, "spreadsheet.csv", "\xEF\xBB\xBF" + sheet.toUtf8()) && ok;
    // The encoder emits its mark, FF FE, ahead of the first text it encodes. Each ASCII letter
    // then takes two bytes, low byte first: "N" becomes 4E 00.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    ok = WriteSeed(dir, "spreadsheet_utf16.csv", utf16.encode(sheet)) && ok;
    return ok ? 0 : 1;
}
