// Builds database files byte by byte from the layout in docs/file-format.md, independently
// of the program's own writer, so that the reader is checked against the format
// and not against itself. One logical database, written as any format version.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace fixture {

// Little-endian primitives; text is written as Windows-1252 (the fixtures use ASCII).
class Bytes {
public:
    // Like the other writers it returns the object itself, so that a chain of calls reads in the
    // order of the file. The byte order is fixed here and does not depend on the machine.
    Bytes& i32(qint32 v)
    {
        char raw[4];
        qToLittleEndian<qint32>(v, raw);
        m_data.append(raw, 4);
        return *this;
    }
    Bytes& b(bool v) { return byte(v ? 1 : 0); }
    Bytes& byte(quint8 v)
    {
        m_data.append(static_cast<char>(v));
        return *this;
    }
    // The bit pattern is copied into an integer unchanged, because the byte order is then set on
    // whole 64-bit values.
    Bytes& dbl(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char raw[8];
        qToLittleEndian<quint64>(bits, raw);
        m_data.append(raw, 8);
        return *this;
    }
    // The length in bytes comes first, with no terminator: "Ann" becomes 03 00 00 00 41 6E 6E, and
    // an empty text is four zero bytes. Latin-1 and Windows-1252 differ from 0x80 to 0x9F, so a
    // fixture must avoid the characters of that range.
    Bytes& str(const QString& s)
    {
        const QByteArray latin = s.toLatin1();
        i32(static_cast<qint32>(latin.size()));
        m_data.append(latin);
        return *this;
    }
    const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
};

// ---- the logical content -----------------------------------------------------

struct Rule {
    // Chooses the tail that WriteRule() appends: 0 hourly, 1 daily, 2 weekly, 3 monthly, 4
    // annually. Another value gets the common head alone.
    qint32 kind;
    double start;
    qint32 endKind = 0;
    qint32 endAfterCount = 10;
    double endOnDate = 45000.0;
    // kind fields: hourly (a=hours, b=minutes), daily (a=days), weekly (a=weekly kind,
    // b=weeks), monthly (a=day of month), annually (a=years)
    qint32 a = 1;
    qint32 b = 0;
    // Bit n stands for number n and bit 0 is unused. The defaults set the whole range of each:
    // 0x1FFE is bits 1 to 12, 0xFE bits 1 to 7 and 0x3E bits 1 to 5.
    quint16 months = 0x1FFE;
    quint8 days = 0xFE;
    quint8 weeks = 0x3E;
};

// The defaults let a test name only the fields it cares about. The order here is not the order in
// the file, which WriteTask() alone decides.
struct Task {
    QString id{}, name{}, note{}, categoryId{}, url{}, sound{}, email{}, rtf{};
    quint8 priority = 2;
    bool hasDue = false;
    double due = 45400.0;
    bool done = false;
    bool reminderOn = false;
    double reminderDate = 45400.0, reminderTime = 0.5;
    bool showMessage = true;
    qint32 complete = 0;
    quint8 status = 0;
    double created = 45300.25, opened = 45300.5, completed = 45301.0, modified = 45302.75;
    std::vector<Rule> rules{};
    qint32 recurrenceKind = 5, lastRecurrenceKind = 5;
    qint32 reminderKind = 0, beforeValue = 1, beforeUnit = 0;
    double reminderOccurrence = 45300.0, reminderDateTime = 0.0, storedDue = 45400.0;
    double estimated = 0.0, actual = 0.0;
};

// A category holds its children by value, so the tree needs no parent ids, and the file has none
// either.
struct Category {
    QString id{}, name{};
    qint32 image = 0;
    std::vector<std::pair<qint32, bool>> expanded{};
    std::vector<Category> children{};
};

// One struct serves each kind of condition. className decides which group of fields WriteFilter()
// writes, and values set in the other groups never reach the file.
struct Condition {
    QString className{}, id{}, name{};
    bool enabled = true, fixed = false;
    // date
    qint32 mode = 0, range = 0, op = 0;
    double from = 0, to = 0, value = 0;
    // string
    QString text{};
    // integer
    qint32 intValue = 0;
    bool active = false;
    // array
    qint32 hideEmpty = 0;
    std::vector<std::pair<QString, QString>> values{};
};

struct Filter {
    QString id{}, name{};
    std::vector<Condition> conditions{};
};

struct Resource {
    QString id{}, name{}, email{}, address{}, phone{}, jobtitle{}, ftp{}, department{};
};

struct Assignment {
    QString id{}, resourceId{}, taskId{};
};

// The three numbers and flags without a default must be given, or they are zero in a braced list.
struct Column {
    QString name{};
    bool visible;
    qint32 width, group;
};

struct Layout {
    QString name{};
    qint32 viewKind;
    std::vector<Column> columns{};
    QString sortText{};
};

// The content does not depend on a version: Write() leaves out what the requested version does not
// know, so one object can be written as several versions and the results compared.
struct Database {
    quint8 edition = 1;
    bool passwordProtected = false;
    QString verifier{};
    std::vector<Category> categories{};
    std::vector<Task> tasks{};
    QString managerId{}, managerName{};
    Filter working;
    std::vector<Filter> presets{};
    std::vector<Resource> resources{};
    std::vector<Assignment> assignments{};
    std::vector<Layout> layouts{};
    QString active0{}, active1{};
};

// ---- writing it in a given version ---------------------------------------------

inline void WriteRule(Bytes& o, const Rule& r)
{
    // The head shared by the kinds takes 4 + 8 + 4 + 4 + 8 = 28 bytes.
    o.i32(r.kind).dbl(r.start).i32(r.endKind).i32(r.endAfterCount).dbl(r.endOnDate);
    // Writes one byte per number, not a packed mask: months 0x0006 gives 01 01 and then ten 00.
    auto flags = [&](quint32 set, int first, int last) {
        for (int m = first; m <= last; ++m)
            o.b((set >> m) & 1);
    };
    switch (r.kind) {
    case 0:
        o.i32(r.a).i32(r.b);
        break;
    case 1:
    case 4:
        o.i32(r.a);
        break;
    // Two integers and 12 + 7 + 5 flags: 32 bytes after the head.
    case 2:
        o.i32(r.a).i32(r.b);
        flags(r.months, 1, 12);
        flags(r.days, 1, 7);
        flags(r.weeks, 1, 5);
        break;
    case 3:
        o.i32(r.a);
        flags(r.months, 1, 12);
        break;
    default:
        break;
    }
}

inline void WriteCategories(Bytes& o, const std::vector<Category>& list, int version)
{
    // Depth first: a count, then each category directly followed by the list of its own children.
    // A single root A with one child B gives 1, A, 1, B, 0, where the last 0 is B's empty list.
    o.i32(static_cast<qint32>(list.size()));
    for (const Category& c : list) {
        o.str(c.id).str(c.name).i32(c.image);
        if (version >= 21) {
            o.i32(static_cast<qint32>(c.expanded.size()));
            for (const auto& [key, value] : c.expanded)
                o.i32(key).b(value);
        }
        WriteCategories(o, c.children, version);
    }
}

inline void WriteTask(Bytes& o, const Task& t, int version)
{
    // These three lines are the part written for each version. The blocks after them are only ever
    // appended, in rising version order, so a version 14 task ends after storedDue. Moving a field
    // shifts everything behind it, as nothing in the file marks where a field starts.
    o.str(t.id).str(t.name).str(t.note).byte(t.priority).b(t.hasDue).dbl(t.due).b(t.done).str(t.categoryId);
    o.b(t.reminderOn).dbl(t.reminderDate).dbl(t.reminderTime).str(t.sound).str(t.email).b(t.showMessage);
    o.i32(t.complete).byte(t.status).dbl(t.created).dbl(t.opened).dbl(t.completed).dbl(t.modified).str(t.url);
    if (version >= 12) {
        o.i32(static_cast<qint32>(t.rules.size()));
        for (const Rule& r : t.rules)
            WriteRule(o, r);
        o.i32(t.recurrenceKind).i32(t.lastRecurrenceKind);
    }
    if (version >= 13)
        o.i32(t.reminderKind).i32(t.beforeValue).i32(t.beforeUnit).dbl(t.reminderOccurrence).dbl(t.reminderDateTime);
    if (version >= 14)
        o.dbl(t.storedDue);
    if (version >= 17)
        o.str(t.rtf);
    if (version >= 18)
        o.dbl(t.estimated).dbl(t.actual);
}

inline void WriteFilter(Bytes& o, const Filter& f, int version)
{
    o.str(f.id).str(f.name).i32(static_cast<qint32>(f.conditions.size()));
    for (const Condition& c : f.conditions) {
        o.str(c.className).str(c.id).str(c.name).b(c.enabled).b(c.fixed);
        // The order in the file differs from the struct: the three doubles stand between mode and
        // range.
        if (c.className == QLatin1String("TTMFilterItemField_Date"))
            o.i32(c.mode).dbl(c.from).dbl(c.to).dbl(c.value).i32(c.range).i32(c.op);
        else if (c.className == QLatin1String("TTMFilterItemField_String"))
            o.str(c.text);
        else if (c.className == QLatin1String("TTMFilterItemField_Integer"))
            o.i32(c.intValue).b(c.active);
        else {
            // A class name that matches none of the three above is written in the array layout
            // too. Its hideEmpty field exists from version 20, so in version 19 the count follows
            // the fixed flag directly.
            if (version >= 20)
                o.i32(c.hideEmpty);
            o.i32(static_cast<qint32>(c.values.size()));
            for (const auto& [key, caption] : c.values)
                o.str(key).str(caption);
        }
    }
}

inline QByteArray Write(const Database& db, int version)
{
    Bytes o;
    o.i32(version).byte(db.edition).b(db.passwordProtected).str(db.verifier);
    WriteCategories(o, db.categories, version);
    o.i32(static_cast<qint32>(db.tasks.size()));
    for (const Task& t : db.tasks)
        WriteTask(o, t, version);
    // This block and the next exclude each other: up to 18 there is one old filter, from 19 on the
    // manager with the working filter and the presets. The constants only have to fill the right
    // number of bytes.
    if (version <= 18)  // the single filter of those versions: read and dropped
        o.byte(1).dbl(45000.5).byte(0).i32(2).str(QStringLiteral("x")).str(QStringLiteral("y"));
    if (version >= 19) {
        o.str(db.managerId).str(db.managerName);
        WriteFilter(o, db.working, version);
        o.i32(static_cast<qint32>(db.presets.size()));
        for (const Filter& f : db.presets)
            WriteFilter(o, f, version);
    }
    if (version >= 8) {
        o.i32(static_cast<qint32>(db.resources.size()));
        for (const Resource& r : db.resources) {
            o.str(r.id).str(r.name).str(r.email).str(r.address).str(r.phone).str(r.jobtitle);
            // The two later fields came in at different versions: version 8 ends a resource after
            // jobtitle, 9 and 10 add ftp, and 11 adds department.
            if (version >= 9)
                o.str(r.ftp);
            if (version >= 11)
                o.str(r.department);
        }
        o.i32(static_cast<qint32>(db.assignments.size()));
        // The file has four texts per assignment and the struct only three. The empty one keeps
        // the second place, without which the resource id would be read in its stead.
        for (const Assignment& a : db.assignments)
            o.str(a.id).str(QString()).str(a.resourceId).str(a.taskId);
    }
    if (version >= 10) {
        o.i32(static_cast<qint32>(db.layouts.size()));
        for (const Layout& l : db.layouts) {
            o.str(l.name).i32(l.viewKind).i32(static_cast<qint32>(l.columns.size()));
            for (const Column& c : l.columns)
                o.str(c.name).b(c.visible).i32(c.width).i32(c.group);
            o.str(l.sortText);
        }
        // Both names are written even when there are no layouts, so versions from 10 on end with
        // at least a zero count and two texts.
        o.str(db.active0).str(db.active1);
    }
    return o.data();
}

// ---- sample content shared by the tests of the reader and of the tool's dump ----

inline QString SampleId(int n)
{
    // The number is padded to 12 decimal digits: 20 gives {A0000000-0000-0000-0000-000000000020}.
    return QStringLiteral("{A0000000-0000-0000-0000-%1}").arg(n, 12, 10, QLatin1Char('0'));
}

// A working filter and a preset with every condition kind, two resources and two
// column layouts (ids 20..32); tasks, categories and assignments are the caller's.
inline void AddSampleFiltersResourcesAndLayouts(Database& db)
{
    auto Id = SampleId;
    db.managerId = Id(20);
    db.managerName = QStringLiteral("Filters");
    Condition category{QStringLiteral("TTMFilterItemField_Array"), Id(21), QStringLiteral("FCategory")};
    category.fixed = true;
    // Id(1) is not defined here: a caller who wants this value to point at a real category has to
    // add one with that id.
    category.values = {{Id(1), QStringLiteral("Alpha")}};
    Condition name{QStringLiteral("TTMFilterItemField_String"), Id(22), QStringLiteral("FTaskName")};
    name.text = QStringLiteral("rep");
    db.working = Filter{Id(23), QStringLiteral("WorkItem"), {category, name}};
    Condition priority{QStringLiteral("TTMFilterItemField_Array"), Id(24), QStringLiteral("FPriority")};
    priority.hideEmpty = 1;
    priority.values = {{QStringLiteral("3"), QStringLiteral("High")}, {QStringLiteral("4"), QStringLiteral("Highest")}};
    Condition due{QStringLiteral("TTMFilterItemField_Date"), Id(25), QStringLiteral("FDueDate")};
    due.mode = 3;
    due.from = 45400.0;
    due.to = 45430.0;
    due.value = 45410.0;
    due.range = 6;
    due.op = 4;
    Condition notDone{QStringLiteral("TTMFilterItemField_Integer"), Id(26), QStringLiteral("FDone")};
    notDone.intValue = 2;
    notDone.active = true;
    // A condition that is switched off is still written in full, with its flag cleared.
    notDone.enabled = false;
    db.presets = {Filter{Id(27), QStringLiteral("Urgent work"), {priority, due, notDone}}};

    // The texts follow the member order of Resource, from id to department. The second entry stops
    // after the name, so its other six texts are written empty.
    db.resources = {Resource{Id(31), QStringLiteral("Ann"), QStringLiteral("ann@example.org"), QStringLiteral("1 Main St"),
                             QStringLiteral("555-1"), QStringLiteral("Editor"), QStringLiteral("ann"), QStringLiteral("Press")},
                    Resource{Id(32), QStringLiteral("Bob")}};
    // One layout for each of the view kinds 0 and 1, with visible and hidden columns and with
    // group values of -1 and 0. The second has no sort text.
    db.layouts = {Layout{QStringLiteral("Default"), 0,
                         {Column{QStringLiteral("colName"), true, 220, -1}, Column{QStringLiteral("colDue"), false, 90, 0}},
                         QStringLiteral("0=1\r\n1=0\r\n")},
                  Layout{QStringLiteral("People"), 1, {Column{QStringLiteral("colResName"), true, 150, -1}}, QString()}};
    db.active0 = QStringLiteral("Default");
    db.active1 = QStringLiteral("people");  // found ignoring letter case
}

}  // namespace fixture
