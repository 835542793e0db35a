// The resource dialog as the resource views open it: a confirmed dialog
// creates or changes the resource and tells the listeners, but the database
// file waits for the next save; a cancelled one changes nothing.
#include "base/DatabaseStream.h"
#include "document/TMFacade.h"
#include "kernel/ITMResource.h"
#include "support/ScriptedPrompt.h"
#include "views/dialogs/ModalDialogDriver.h"
#include "views/dialogs/TestDatabaseFile.h"
#include "views/resources/TMResourceEditController.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Counts what the resource listeners hear.
struct TResourceEvents : IResourceEventListener {
    int added = 0;
    int changed = 0;
    void ResourceAdded(ITMResource*, int) override { ++added; }
    void ResourceDeleted(int) override {}
    void ResourceDeleting(ITMResource*, int) override {}
    void ResourceChanged(ITMResource*, int) override { ++changed; }
};

// A kernel on a real database file that already holds one resource, Ann. The controller and the
// subscription are declared after the kernel they depend on, so they are destroyed before it.
struct TResourceKernel {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("team.tvdb"));
    TScriptedPrompt prompt;
    std::unique_ptr<TTMFacade> kernel = std::make_unique<TTMFacade>(&prompt);
    TResourceEvents events;
    TSubscription subscription;
    std::unique_ptr<TTMResourceEditController> ctrl;

    TResourceKernel()
    {
        kernel->SetStream(OpenTestDatabaseFile(path, true));
        ITMResource* ann = kernel->ResourceManager()->NewResource();
        ann->SetName(QStringLiteral("Ann"));
        ann->SetEMail(QStringLiteral("ann@example.org"));
        // Ann is announced and saved before the listener subscribes, so the counters start at zero
        // and the file has a known state to compare with.
        kernel->ResourceManager()->NotifyAdded(ann);
        kernel->Save();
        subscription = kernel->ResourceManager()->Subscribe(&events);
        ctrl = std::make_unique<TTMResourceEditController>(kernel->ResourceManager());
    }
    ITMResourceManager* Resources() const { return kernel->ResourceManager(); }
    // Gives the raw content of the file, or an empty array when it cannot be opened.
    QByteArray FileBytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Loads the file into a second kernel, so the names come from the disk and not from memory. It
    // first takes the fixture's own objects down, users before the kernel, which leaves `kernel`
    // and `ctrl` null; it must be the last call of a test.
    QStringList NamesInFile()
    {
        ctrl.reset();
        subscription = {};
        kernel.reset();
        TScriptedPrompt otherPrompt;
        TTMFacade fresh(&otherPrompt);
        fresh.SetStream(OpenTestDatabaseFile(path, false));
        EXPECT_TRUE(fresh.Load(false));
        QStringList names;
        for (int i = 0; i < fresh.ResourceManager()->Count(); ++i)
            names.append(fresh.ResourceManager()->GetResource(i)->GetName());
        return names;
    }
};

// Replaces the content of a box by typing: the old text is selected first, so it also works on a
// dialog that opens filled. A missing box fails the test, but the ASSERT leaves only this function
// and the caller goes on.
void Fill(QDialog* dialog, const char* box, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(box));
    ASSERT_TRUE(edit) << box;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

}  // namespace

TEST(ResourceEditController, NewResourceIsAddedButTheFileWaitsForTheNextSave)
{
    TResourceKernel f;
    const QByteArray file = f.FileBytes();
    // Must exist before the dialog is opened, because the callback has to act while
    // ShowNewDialog() is still running.
    TModalDialogDriver user([](QDialog* dialog) {
        Fill(dialog, "eName", QStringLiteral("Bo"));
        Fill(dialog, "eEMail", QStringLiteral("bo@example.org"));
        Fill(dialog, "eAdress", QStringLiteral("1 Main St"));
        Fill(dialog, "ePhone", QStringLiteral("555"));
        Fill(dialog, "eJobTitle", QStringLiteral("Clerk"));
        Fill(dialog, "eDepartment", QStringLiteral("Sales"));
        Fill(dialog, "eTodoFileName", QStringLiteral("Bo_List"));
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("eName")), Qt::Key_Return);
    });
    EXPECT_TRUE(f.ctrl->ShowNewDialog());
    // An ASSERT, since index 1 is read next.
    ASSERT_EQ(f.Resources()->Count(), 2);
    const ITMResource* bo = f.Resources()->GetResource(1);
    EXPECT_EQ(bo->GetName(), QStringLiteral("Bo")) << "the new resource is the last";
    EXPECT_EQ(bo->GetEMail(), QStringLiteral("bo@example.org"));
    EXPECT_EQ(bo->GetAddress(), QStringLiteral("1 Main St"));
    EXPECT_EQ(bo->GetPhone(), QStringLiteral("555"));
    EXPECT_EQ(bo->GetJobtitle(), QStringLiteral("Clerk"));
    EXPECT_EQ(bo->GetDepartment(), QStringLiteral("Sales"));
    // Typed as "Bo_List"; the box turned the capitals into small letters before the controller saw
    // them.
    EXPECT_EQ(bo->GetFtpFileName(), QStringLiteral("bo_list"));
    EXPECT_EQ(f.events.added, 1);
    EXPECT_EQ(f.FileBytes(), file) << "the dialog does not write the database";

    f.kernel->Save();
    // Comes last because it destroys the kernel that `bo` belongs to.
    EXPECT_EQ(f.NamesInFile(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bo")}));
}

TEST(ResourceEditController, EditChangesTheResourceAndTellsTheListeners)
{
    TResourceKernel f;
    ITMResource* ann = f.Resources()->GetResource(0);
    TModalDialogDriver user([](QDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("eName"));
        EXPECT_EQ(name->text(), QStringLiteral("Ann")) << "the dialog opens on the resource";
        // Only this box is touched, so the e-mail checked below shows that the other fields
        // survive the write-back.
        Fill(dialog, "eJobTitle", QStringLiteral("Manager"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_TRUE(f.ctrl->ShowEditDialog(ann));
    EXPECT_EQ(ann->GetJobtitle(), QStringLiteral("Manager"));
    EXPECT_EQ(ann->GetEMail(), QStringLiteral("ann@example.org"));
    // One confirmed dialog gives one notification, not one for each field.
    EXPECT_EQ(f.events.changed, 1);
}

TEST(ResourceEditController, CancelOrNothingToEditChangesNothing)
{
    TResourceKernel f;
    {
        TModalDialogDriver user([](QDialog* dialog) {
            Fill(dialog, "eName", QStringLiteral("Cy"));
            Fill(dialog, "eEMail", QStringLiteral("cy@example.org"));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        EXPECT_FALSE(f.ctrl->ShowNewDialog());
        // A false result could also mean that no dialog ever opened, so the test checks that the
        // driver really had one to cancel.
        EXPECT_EQ(user.Runs(), 1);
    }
    EXPECT_EQ(f.Resources()->Count(), 1);
    EXPECT_EQ(f.events.added, 0);
    {
        // Each driver has a block of its own and is gone before the next one is set up, so every
        // dialog meets the callback meant for it.
        TModalDialogDriver user([](QDialog* dialog) { dialog->close(); });  // the close box
        EXPECT_FALSE(f.ctrl->ShowEditDialog(f.Resources()->GetResource(0)));
    }
    EXPECT_EQ(f.events.changed, 0);

    // Here no dialog may open. The driver counts any that does and would reject it, so that the
    // test could go on to report it. Both a null resource and a null manager must simply give
    // false.
    TModalDialogDriver none([](QDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(f.ctrl->ShowEditDialog(nullptr));
    EXPECT_FALSE(TTMResourceEditController(nullptr).ShowNewDialog());
    EXPECT_EQ(none.Runs(), 0);
}
