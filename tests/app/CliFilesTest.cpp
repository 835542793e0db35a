// What `tarvo` does to the files around the database: it clears only its own
// crashed saves, writes into pipes and devices instead of replacing them, saves
// through symbolic links, keeps modes and owners, never exports over a
// database, never lets `new` remove another writer's file, and names the file
// and the system's reason when a disk fills up.
#include "CliTestSupport.h"

#include "kernel/ITMCategory.h"
#include "kernel/ITMResource.h"
#include "kernel/TMTask.h"
#include "kernel/TTMTaskManager.h"
#include "support/FullDisk.h"
#include "support/TestRandom.h"

#include <QThread>

#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using cli_test::CliTest;
using cli_test::TRun;

namespace {

// Runs the `tarvo` tool as a separate program against real files and compares what lies on disk
// before and after. The small helpers turn Qt paths into bytes for the POSIX calls and look at a
// path itself, so that a link, pipe or device replaced by a plain file is noticed. SampleDatabase
// has to run before ExportArgs, because it fills m_resource, which one of the exports takes as an
// argument. Most export checks loop over kExports and judge the result by exit code, error text,
// file type and the first bytes written.
QByteArray Name(const QString& path)
{
    return QFile::encodeName(path);
}

struct stat LStat(const QString& path)
{
    struct stat st;
    // The result of lstat is not checked: for a missing path the zeroed struct comes back, so
    // st_nlink and st_mode are 0. The crashed-save test relies on that to tell "gone" from
    // "there".
    std::memset(&st, 0, sizeof st);
    lstat(Name(path).constData(), &st);
    return st;
}

QByteArray ReadLink(const QString& path)
{
    char target[4096];
    const ssize_t n = readlink(Name(path).constData(), target, sizeof target);
    // readlink writes no terminating zero, so the length has to be passed on. The text is the
    // link's own, with relative targets left unresolved; a path that is no link gives an empty
    // array.
    return n < 0 ? QByteArray() : QByteArray(target, n);
}

// Only the file type bits, without the permissions. A missing path gives 0, which matches none of
// the S_IF constants the tests compare with.
mode_t TypeOf(const QString& path)
{
    return LStat(path).st_mode & S_IFMT;
}

// The effective user is what the kernel checks when a file is given to another owner, which two of
// the tests do.
bool IsRoot()
{
    return geteuid() == 0;
}

// The unprivileged user and group every Debian system has.
uid_t Nobody()
{
    const passwd* pw = getpwnam("nobody");
    // The entry belongs to the C library, so just the number is taken from it; 65534 stands in
    // when the system has no such user.
    return pw ? pw->pw_uid : 65534;
}

// The group that goes with Nobody(), with the same fallback number when the group database lacks
// it.
gid_t NoGroup()
{
    const group* gr = getgrnam("nogroup");
    return gr ? gr->gr_gid : 65534;
}

// What each export writes first, to tell its output apart.
struct TExport {
    const char* command;
    QByteArray start;
};

// An entry added here is run by each test that loops over the table; ExportArgs must then know the
// order of its arguments too.
const TExport kExports[] = {
    {"export-csv", "\"id\""},
    {"export-xml", "<?xml"},
    {"todo-html", "\xEF\xBB\xBF"},
};

class CliFilesTest : public CliTest {
protected:
    // A database with one open task assigned to one resource, so that every
    // export has something to write.
    QString SampleDatabase(const QString& name = QStringLiteral("tasks.tvdb"))
    {
        const QString path = FilePath(name);
        MakeDatabase(path, [&](TTMFacade& k) {
            ITMResource* ann = k.ResourceManager()->NewResource();
            ann->SetName(QStringLiteral("Ann"));
            // Noted while the kernel still exists, since the exports run later in another process
            // that knows the resource just by this id.
            m_resource = ann->GetIdText();
            ITMTask* task = k.Tasks()->NewTask();
            task->SetName(QStringLiteral("Water the plants"));
            // Takes the first category below the root, so a newly made database must come with at
            // least one.
            task->SetCategory(k.CategoryManager()->Root()->Child(0));
            // Without the assignment the to-do list of this resource would not have the task that
            // the tests search for.
            k.AssignmentManager()->Assign(task, ann);
        });
        return path;
    }

    QStringList ExportArgs(const TExport& e, const QString& database, const QString& target) const
    {
        const QString command = QString::fromLatin1(e.command);
        if (command == QStringLiteral("todo-html"))
            return {command, database, m_resource, target};
        return {command, database, target};
    }

    // Empty until SampleDatabase has run, and overwritten by each further call of it.
    QString m_resource;
};

// The message printed with a failed check: the arguments, the exit code and standard error. For
// `info a.tvdb` ending with 2 and the text E it reads "info a.tvdb → 2 E".
std::string Show(const QStringList& args, const TRun& run)
{
    return (args.join(QLatin1Char(' ')) + QStringLiteral(" → ") + QString::number(run.exitCode) +
            QLatin1Char(' ') + run.err)
        .toStdString();
}

// The ids of the tasks in the database, read in this process (quicker than a
// dump by the tool); none when the file is missing or no database.
std::optional<QStringList> TaskIds(const QString& path)
{
    DatabaseFile::Status status;
    QString error;
    // Status and error are required by the call but not looked at: callers just need to know
    // whether a readable database is there.
    auto file = DatabaseFile::Open(path, DatabaseFile::Access::ReadOnly, false, &status, &error);
    if (!file)
        return std::nullopt;
    // Declared before the kernel, which is given its address, so that it is destroyed after it.
    TScriptedPrompt prompt;
    TTMFacade kernel(&prompt);
    // The kernel takes over the open file here; `file` must not be used after this line.
    kernel.SetStream(std::move(file));
    if (!kernel.Load(false) || !kernel.HasDatabase())
        return std::nullopt;
    // A database without tasks returns an empty list, which still counts as a value. Only a file
    // that could not be opened or loaded gives nullopt.
    QStringList ids;
    for (int i = 0; i < kernel.Tasks()->Count(); ++i)
        ids.append(kernel.Tasks()->GetTask(i)->GetIdText());
    return ids;
}

// A character device like /dev/null, made in the test's folder; false when the
// process may not make device nodes.
// A character device like /dev/null. Only a missing right (EPERM: not root, no
// CAP_MKNOD) is a reason to skip; any other failure is a fault and fails the test.
// A null device (major 1, minor 3) to point the tool at. Our own node at the
// path when the process may make one; otherwise the system's /dev/null, which
// is safe to use exactly then: a process that may not make device nodes may
// not replace one in /dev either, so a tool that wrongly saved over it would
// fail instead of breaking the machine. Empty (and a failure) when neither holds.
QString NullDevice(const QString& path)
{
    // Device 1,3 is the null device on Linux. The path must not exist yet: mknod would then fail
    // with EEXIST, which is reported as a failure below.
    if (mknod(Name(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        return path;
    // Saved at once, because the calls that build the failure message may change errno.
    const int error = errno;
    if (error != EPERM) {
        ADD_FAILURE() << "mknod " << path.toStdString() << ": " << std::strerror(error);
        return QString();
    }
    const QString system = QStringLiteral("/dev/null");
    struct stat info {};
    // Both the type and the device number are checked, as a container may have something else
    // under this name.
    const bool isNull = ::stat("/dev/null", &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == makedev(1, 3);
    // Write access to /dev would let a faulty tool replace the system's node, so the test fails
    // here instead of taking that risk.
    if (!isNull || ::access("/dev", W_OK) == 0) {
        ADD_FAILURE() << "no device node to test with: mknod is refused, and /dev/null is "
                      << (isNull ? "in a folder this process may change" : "not the null device");
        return QString();
    }
    return system;
}

}  // namespace

// Plants files that look more or less like the leftovers of a crashed save, runs one write command
// and checks which are gone. The strays are made after NewDatabase, so that `add` is the command
// that meets them.
TEST_F(CliFilesTest, WriteCommandsRemoveOnlyTheirOwnCrashedSaves)
{
    const QString path = NewDatabase();
    enum class Kind { File, Folder, Link };
    struct Case {
        const char* name;
        Kind kind;
        int age;  // seconds before now; negative: in the future, newer than any lock
        // The file is given to another user, so that it cannot be a leftover of the user running
        // the tool.
        bool othersOwn;
        bool removed;
    };
    // One row meets all conditions and is removed: an old regular file, owned by the caller, with
    // this database's name, the tarvo-save mark and six characters after it. The other rows each
    // break one of them: no mark, a time in the future, a folder, a link, seven characters,
    // another database.
    std::vector<Case> cases = {
        {".tasks.tvdb.backup", Kind::File, 3600, false, false},
        {".tasks.tvdb.2024q1", Kind::File, 3600, false, false},
        {".tasks.tvdb.ABCDEF", Kind::File, 3600, false, false},
        {".tasks.tvdb.tarvo-save-Zz9Yy8", Kind::File, 3600, false, true},
        {".tasks.tvdb.tarvo-save-N3werX", Kind::File, -3600, false, false},
        {".tasks.tvdb.tarvo-save-D1rect", Kind::Folder, 3600, false, false},
        {".tasks.tvdb.tarvo-save-L1nked", Kind::Link, 3600, false, false},
        {".tasks.tvdb.tarvo-save-Seven77", Kind::File, 3600, false, false},
        {".other.tvdb.tarvo-save-Abc123", Kind::File, 3600, false, false},
    };
    // Giving a file to another user takes root, so this row exists only then; its name and age
    // would otherwise qualify for removal.
    if (IsRoot())
        cases.push_back({".tasks.tvdb.tarvo-save-0thers", Kind::File, 3600, true, false});
    else
        std::cout << "not root: the case of a crashed save that someone else owns is left out\n";

    // The planted link points here. Its contents are compared at the end, to show that nothing was
    // written through the link.
    const QString linkTarget = FilePath(QStringLiteral("keep.txt"));
    ASSERT_TRUE(WriteBytes(linkTarget, "kept"));
    for (const Case& c : cases) {
        const QString file = FilePath(QString::fromLatin1(c.name));
        switch (c.kind) {
        case Kind::File:
            // Each file holds its own name, so the later comparison shows that a kept file was
            // neither emptied nor rewritten.
            ASSERT_TRUE(WriteBytes(file, c.name));
            break;
        case Kind::Folder:
            ASSERT_TRUE(QDir().mkdir(file));
            break;
        case Kind::Link:
            ASSERT_EQ(symlink(Name(linkTarget).constData(), Name(file).constData()), 0);
            break;
        }
        if (c.othersOwn) {
            ASSERT_EQ(lchown(Name(file).constData(), Nobody(), NoGroup()), 0);
        }
        // Set last, since writing the file has just stamped it with the present. An age of 3600
        // means an hour ago; -3600 means an hour ahead.
        const struct timespec when[2] = {{time(nullptr) - c.age, 0}, {time(nullptr) - c.age, 0}};
        // Without AT_SYMLINK_NOFOLLOW the time would land on keep.txt and the link would stay new,
        // and so might be spared for its age instead of its kind.
        ASSERT_EQ(utimensat(AT_FDCWD, Name(file).constData(), when, AT_SYMLINK_NOFOLLOW), 0);
    }

    const TRun add = Run({QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("x")});
    ASSERT_EQ(add.exitCode, 0) << add.err.toStdString();
    for (const Case& c : cases) {
        const QString file = FilePath(QString::fromLatin1(c.name));
        // An existing file has at least one link, so a count of 0 comes from LStat's zeroed struct
        // and means the path is gone.
        EXPECT_EQ(LStat(file).st_nlink == 0, c.removed) << c.name;
        if (!c.removed && c.kind == Kind::File) {
            EXPECT_EQ(Bytes(file), QByteArray(c.name)) << c.name;
        }
    }
    EXPECT_EQ(Bytes(linkTarget), QByteArray("kept"));
}

// Opening a pipe for reading normally blocks until a writer comes. None comes here, so a tool that
// opened it that way would hang instead of giving exit code 2.
TEST_F(CliFilesTest, APipeIsNoDatabaseAndIsRefusedWithoutWaiting)
{
    const QString fifo = FilePath(QStringLiteral("pipe.tvdb"));
    ASSERT_EQ(mkfifo(Name(fifo).constData(), 0644), 0);
    struct Case {
        QStringList args;
        const char* says;
    };
    // `new` stops because the name is taken, whatever is behind it, so its message differs from
    // that of the commands that want to read the file.
    const Case cases[] = {
        {{QStringLiteral("info"), fifo}, "Not a regular file"},
        {{QStringLiteral("dump"), fifo}, "Not a regular file"},
        {{QStringLiteral("add"), fifo, QStringLiteral("--name"), QStringLiteral("x")}, "Not a regular file"},
        {{QStringLiteral("new"), fifo}, "File already exists."},
    };
    for (const Case& c : cases) {
        const TRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << Show(c.args, run);
        EXPECT_TRUE(run.err.contains(fifo) && run.err.contains(QLatin1String(c.says))) << Show(c.args, run);
        // A pipe replaced by a saved file would show up as S_IFREG. The cast gives both sides of
        // the comparison the same unsigned type.
        EXPECT_EQ(TypeOf(fifo), mode_t(S_IFIFO)) << Show(c.args, run);
    }
}

// Covers one reading and one writing command: both must refuse the device, and `add` must not put
// a regular file in its place.
TEST_F(CliFilesTest, ADeviceNodeIsNoDatabase)
{
    const QString device = NullDevice(FilePath(QStringLiteral("null.tvdb")));
    ASSERT_FALSE(device.isEmpty());
    for (const QStringList& args : {QStringList{QStringLiteral("info"), device},
                                    QStringList{QStringLiteral("add"), device, QStringLiteral("--name"),
                                                QStringLiteral("x")}}) {
        const TRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2) << Show(args, run);
        EXPECT_TRUE(run.err.contains(QStringLiteral("Not a regular file"))) << Show(args, run);
        EXPECT_EQ(TypeOf(device), mode_t(S_IFCHR)) << Show(args, run);
        // The type alone would not notice a different character device at the path, so the number
        // is compared as well.
        EXPECT_EQ(LStat(device).st_rdev, makedev(1, 3));
    }
}

TEST_F(CliFilesTest, ExportsWriteIntoAPipeThatIsRead)
{
    const QString db = SampleDatabase();
    const QString fifo = FilePath(QStringLiteral("out.pipe"));
    ASSERT_EQ(mkfifo(Name(fifo).constData(), 0644), 0);
    for (const TExport& e : kExports) {
        // The read end must be open before the tool starts, or the tool finds no reader.
        // O_NONBLOCK lets this open return without a writer, and O_CLOEXEC keeps the tool from
        // inheriting the read end and so counting as a reader itself.
        const int reader = ::open(Name(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        const QStringList args = ExportArgs(e, db, fifo);
        // Nothing is read until the tool has ended, so the whole export must fit into the pipe's
        // buffer. The sample database is kept to one task; a much larger one would block the tool
        // here.
        const TRun run = Run(args);
        QByteArray got;
        char buffer[4096];
        // The tool has closed its end by now, so read returns what is buffered and then 0, which
        // ends the loop.
        for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
            got.append(buffer, n);
        ::close(reader);
        EXPECT_EQ(run.exitCode, 0) << Show(args, run);
        EXPECT_TRUE(got.startsWith(e.start)) << e.command << ": " << got.left(40).toStdString();
        EXPECT_TRUE(got.contains("Water the plants")) << e.command;
        EXPECT_EQ(TypeOf(fifo), mode_t(S_IFIFO)) << e.command;
    }
    // Nobody reads: refused at once rather than waiting for a reader forever.
    const QStringList args = ExportArgs(kExports[0], db, fifo);
    // Each round above closed its reader, so the pipe has none left when this export tries to
    // write.
    const TRun unread = Run(args);
    EXPECT_EQ(unread.exitCode, 2) << Show(args, unread);
    EXPECT_TRUE(unread.err.contains(fifo)) << unread.err.toStdString();
    EXPECT_EQ(TypeOf(fifo), mode_t(S_IFIFO));
}

// What goes into the null device cannot be read back, so the exit code and the unchanged node are
// the evidence.
TEST_F(CliFilesTest, ExportsWriteIntoADeviceNode)
{
    const QString db = SampleDatabase();
    const QString device = NullDevice(FilePath(QStringLiteral("null")));
    ASSERT_FALSE(device.isEmpty());
    for (const TExport& e : kExports) {
        const QStringList args = ExportArgs(e, db, device);
        const TRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << Show(args, run);
        EXPECT_EQ(TypeOf(device), mode_t(S_IFCHR)) << e.command;
        EXPECT_EQ(LStat(device).st_rdev, makedev(1, 3)) << e.command;
    }
}

TEST_F(CliFilesTest, ExportsToADashGoToStandardOutput)
{
    const QString db = SampleDatabase();
    for (const TExport& e : kExports) {
        const QStringList args = ExportArgs(e, db, QStringLiteral("-"));
        const TRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << Show(args, run);
        // Decoded alike: reading the output as UTF-8 drops a byte-order mark.
        EXPECT_TRUE(run.out.startsWith(QString::fromUtf8(e.start)))
            << e.command << ": " << run.out.left(40).toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("Water the plants"))) << e.command;
        // A file of that name would show that the dash had been taken for a path.
        EXPECT_FALSE(QFileInfo::exists(FilePath(QStringLiteral("-")))) << e.command;
    }
}

TEST_F(CliFilesTest, SavingThroughSymlinksChangesTheirTargetAndKeepsTheLinks)
{
    // link.tvdb → sub/hop.tvdb → ../store/real.tvdb, both links relative to their own folder.
    ASSERT_TRUE(QDir(FilePath(QString())).mkpath(QStringLiteral("store")));
    ASSERT_TRUE(QDir(FilePath(QString())).mkpath(QStringLiteral("sub")));
    const QString real = SampleDatabase(QStringLiteral("store/real.tvdb"));
    const QString hop = FilePath(QStringLiteral("sub/hop.tvdb"));
    const QString link = FilePath(QStringLiteral("link.tvdb"));
    // A relative target is resolved from the folder of the link: from sub/, `../store/real.tvdb`
    // leads to store/real.tvdb. Resolving it from the working directory or the first link's folder
    // would miss the file.
    ASSERT_EQ(symlink("../store/real.tvdb", Name(hop).constData()), 0);
    ASSERT_EQ(symlink("sub/hop.tvdb", Name(link).constData()), 0);

    const TRun add = Run({QStringLiteral("add"), link, QStringLiteral("--name"), QStringLiteral("Through a link")});
    ASSERT_EQ(add.exitCode, 0) << add.err.toStdString();
    EXPECT_EQ(TypeOf(link), mode_t(S_IFLNK));
    EXPECT_EQ(TypeOf(hop), mode_t(S_IFLNK));
    EXPECT_EQ(ReadLink(link), QByteArray("sub/hop.tvdb"));
    // Read through the real path, not the link, so the task must have reached the file at the end
    // of the chain. `add` prints the new id, which finds the task in the dump.
    EXPECT_EQ(TaskOf(Dump(real), add.out.trimmed()).value(QStringLiteral("name")).toString(),
              QStringLiteral("Through a link"));

    // An export over a linked file replaces the file the link points to.
    for (const TExport& e : kExports) {
        const QString target = FilePath(QStringLiteral("store/%1.out").arg(QLatin1String(e.command)));
        const QString outLink = FilePath(QStringLiteral("%1.link").arg(QLatin1String(e.command)));
        // Older text makes sure that the beginning checked below comes from this export.
        ASSERT_TRUE(WriteBytes(target, "earlier contents"));
        ASSERT_EQ(symlink(Name(target).constData(), Name(outLink).constData()), 0);
        const QStringList args = ExportArgs(e, real, outLink);
        const TRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << Show(args, run);
        EXPECT_EQ(TypeOf(outLink), mode_t(S_IFLNK)) << e.command;
        EXPECT_TRUE(Bytes(target).startsWith(e.start)) << e.command;
    }
    // Nothing was left beside the links or their targets.
    for (const char* folder : {"", "sub", "store"}) {
        // QDir::Hidden adds dot files to the ordinary ones; the filter then keeps just names with
        // a leading dot, the form that temporary saves have.
        const QStringList hidden = QDir(FilePath(QLatin1String(folder))).entryList(QDir::Hidden | QDir::Files);
        EXPECT_TRUE(hidden.filter(QRegularExpression(QStringLiteral("^\\."))).isEmpty())
            << folder << ": " << hidden.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(CliFilesTest, SavingKeepsTheModeAndTheOwnerOfTheFile)
{
    const QString db = SampleDatabase();
    const bool root = IsRoot();
    if (!root)
        std::cout << "not root: only the mode is checked, the owner cannot be given away\n";
    struct Case {
        QString file;
        QStringList args;
    };
    std::vector<Case> cases = {{db, {QStringLiteral("add"), db, QStringLiteral("--name"), QStringLiteral("x")}}};
    for (const TExport& e : kExports) {
        const QString target = FilePath(QStringLiteral("out.%1").arg(QLatin1String(e.command)));
        cases.push_back({target, ExportArgs(e, db, target)});
    }
    for (const Case& c : cases) {
        // The database is already there and must keep its contents; the export targets have to be
        // created first, to have a mode and an owner worth keeping.
        if (c.file != db) {
            ASSERT_TRUE(WriteBytes(c.file, "earlier contents"));
        }
        // 0640 is neither the 0644 nor the 0600 that new files commonly get, so it survives only
        // if the save copies it.
        ASSERT_EQ(chmod(Name(c.file).constData(), 0640), 0);
        if (root) {
            ASSERT_EQ(chown(Name(c.file).constData(), Nobody(), NoGroup()), 0);
        }
        // Taken after chmod and chown, so that it holds the values the save has to carry over.
        const struct stat before = LStat(c.file);
        const TRun run = Run(c.args);
        ASSERT_EQ(run.exitCode, 0) << Show(c.args, run);
        const struct stat after = LStat(c.file);
        // A new inode shows that the file was replaced. Writing in place would keep mode and owner
        // by itself, and the checks below would then prove nothing.
        EXPECT_NE(after.st_ino, before.st_ino) << "saved in place: " << Show(c.args, run);
        EXPECT_EQ(after.st_mode, before.st_mode) << Show(c.args, run);
        EXPECT_EQ(after.st_uid, before.st_uid) << Show(c.args, run);
        EXPECT_EQ(after.st_gid, before.st_gid) << Show(c.args, run);
    }
}

TEST_F(CliFilesTest, AnExportOntoTheDatabaseIsRefusedAndTheDatabaseKept)
{
    const QString db = SampleDatabase();
    const QString symbolic = FilePath(QStringLiteral("symbolic.tvdb"));
    const QString hard = FilePath(QStringLiteral("hard.tvdb"));
    ASSERT_EQ(symlink(Name(db).constData(), Name(symbolic).constData()), 0);
    // A hard link has a path of its own and nothing to resolve; just the shared inode tells that
    // it is the database.
    ASSERT_EQ(link(Name(db).constData(), Name(hard).constData()), 0);
    const QByteArray before = Bytes(db);
    for (const TExport& e : kExports) {
        for (const QString& target : {db, symbolic, hard}) {
            const QStringList args = ExportArgs(e, db, target);
            const TRun run = Run(args);
            EXPECT_EQ(run.exitCode, 2) << Show(args, run);
            EXPECT_TRUE(run.err.contains(target) && run.err.contains(QStringLiteral("database")))
                << Show(args, run);
            EXPECT_EQ(TypeOf(symbolic), mode_t(S_IFLNK));
            // Both names must still lead to one inode. A save that renamed a new file over either
            // name would separate them, even with equal contents.
            EXPECT_EQ(LStat(hard).st_ino, LStat(db).st_ino);
            // Stops at the first change, because the remaining rounds export from this same
            // database.
            ASSERT_EQ(Bytes(db), before) << Show(args, run);
        }
    }

    // Another program holds a second database open for writing: no export lands on it.
    const QString held = NewDatabase(QStringLiteral("held.tvdb"));
    const QByteArray heldBefore = Bytes(held);
    DatabaseFile::Status status;
    QString error;
    // Must stay alive until the end of the test: the open file is what makes the exports below
    // meet a database in use.
    auto holder = DatabaseFile::Open(held, DatabaseFile::Access::ReadWrite, false, &status, &error);
    ASSERT_TRUE(holder) << error.toStdString();
    for (const TExport& e : kExports) {
        const QStringList args = ExportArgs(e, db, held);
        const TRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2) << Show(args, run);
        EXPECT_TRUE(run.err.contains(held)) << Show(args, run);
        ASSERT_EQ(Bytes(held), heldBefore) << Show(args, run);
    }
}

// Runs `new` in a second thread while `add` works on the same path, and accepts either winner.
// Whatever the order, a task reported as saved must be in the file afterwards.
TEST_F(CliFilesTest, NewAndAddRacingNeverLoseASavedFile)
{
    const QString path = FilePath(QStringLiteral("race.tvdb"));
    int saved = 0;
    TTestRandom random;
    for (int round = 0; round < 300; ++round) {
        // Each round starts without the file, so that `new` has a chance to create it.
        QFile::remove(path);
        TRun created;
        std::unique_ptr<QThread> creator(QThread::create([&] { created = Run({QStringLiteral("new"), path}); }));
        creator->start();
        // A varying head start, so that the add meets every stage of the new.
        QThread::usleep(random.Bounded(0, 20000));
        const TRun added = Run({QStringLiteral("add"), path, QStringLiteral("--name"), QStringLiteral("racer")});
        // `created` is written by the other thread and may be read only after this wait.
        creator->wait();

        const std::optional<QStringList> ids = TaskIds(path);
        if (created.exitCode == 0)
            ASSERT_TRUE(ids) << "round " << round << ": new succeeded, no database";
        else
            EXPECT_TRUE(created.err.contains(QStringLiteral("File already exists."))) << created.err.toStdString();
        // `add` has printed an id, so a `new` that replaced or removed the file afterwards would
        // be caught by the two checks here.
        if (added.exitCode == 0) {
            ++saved;
            ASSERT_TRUE(ids) << "round " << round << ": add saved " << added.out.toStdString() << ", no database";
            ASSERT_TRUE(ids->contains(added.out.trimmed())) << "round " << round;
        } else if (QFileInfo::exists(path)) {
            // A failed `add` may leave no file, but one that exists has to load as a complete
            // database.
            ASSERT_TRUE(ids) << "round " << round << ": the file is no database";
        }
        const QStringList strays = QDir(FilePath(QString())).entryList({QStringLiteral(".race.tvdb*")},
                                                                      QDir::Files | QDir::Hidden);
        ASSERT_TRUE(strays.isEmpty()) << "round " << round << ": " << strays.join(QLatin1Char(' ')).toStdString();
    }
    // Printed and not checked, since timing decides the number; a count near 0 means that the race
    // was hardly exercised.
    std::cout << saved << " of 300 adds saved while new ran\n";
}

TEST_F(CliFilesTest, AFullDiskIsReportedWithTheFileAndTheSystemsReason)
{
    const QString db = FilePath(QStringLiteral("big.tvdb"));
    // The names alone come to more than 12,000 characters (300 times at least 43), well above the
    // limit of 4096 bytes set below, so each save and export must run into it.
    MakeDatabase(db, [](TTMFacade& k) {
        for (int i = 0; i < 300; ++i)
            k.Tasks()->NewTask()->SetName(QStringLiteral("A task with a name of some length, number %1").arg(i));
    });
    const QString out = FilePath(QStringLiteral("tasks.csv"));
    ASSERT_TRUE(WriteBytes(out, "earlier contents"));
    const QByteArray before = Bytes(db);
    // The full disk is imitated by a limit on file size, and exceeding that gives EFBIG rather
    // than the ENOSPC of a disk that is really full.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));

    struct Case {
        QStringList args;
        // The file the message must name: the database for `add`, the output for the exports.
        QString file;
    };
    const Case cases[] = {
        {{QStringLiteral("add"), db, QStringLiteral("--name"), QStringLiteral("one more")}, db},
        {{QStringLiteral("export-csv"), db, out}, out},
        {{QStringLiteral("export-xml"), db, out}, out},
    };
    for (const Case& c : cases) {
        TRun run;
        {
            // The inner block ends the limit before the checks, so that it covers the run of the
            // tool and nothing else.
            const FileSizeLimit full(4096);
            run = Run(c.args);
        }
        EXPECT_EQ(run.exitCode, 2) << Show(c.args, run);
        EXPECT_TRUE(run.err.contains(c.file) && run.err.contains(reason)) << Show(c.args, run);
        EXPECT_EQ(Bytes(db), before);
        EXPECT_EQ(Bytes(out), QByteArray("earlier contents"));
    }
    // The saves broke off halfway, so this shows that their unfinished hidden files were cleaned
    // up.
    EXPECT_TRUE(QDir(FilePath(QString())).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden).isEmpty());
}
