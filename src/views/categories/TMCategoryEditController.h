// Opens the category dialog for the category tree: a new child under a
// parent, or the editing of one. The dialog works on a copy; a confirmed
// dialog is copied into the category, its listeners are told, and the
// database is written to its file at once.
#pragma once

#include "views/categories/CategoryEditController.h"

#include <QIcon>
#include <QList>
#include <QObject>

#include <functional>

class ITMKernel;
class TCategoryDataObject;
class TFrmBaseEdit;

class TTMCategoryEditController : public QObject, public ICategoryEditController {
    Q_OBJECT
public:
    // The kernel is not owned and must outlive the controller.
    explicit TTMCategoryEditController(ITMKernel* kernel, QObject* parent = nullptr);

    // True when the user confirmed and the category was changed.
    bool ShowEditDialog(ITMCategory* category);
    // True when the user confirmed and a child was appended to the parent (its last child).
    bool ShowNewDialog(ITMCategory* parent);

    bool NewCategory(ITMCategory* parent) override { return ShowNewDialog(parent); }
    void EditCategory(ITMCategory* category) override { ShowEditDialog(category); }

    // How the database is written after a change; the kernel's Save (a
    // failure told through its prompt) unless set. The program passes its
    // own save, which also settles an open note first.
    void SetSaveDatabase(std::function<void()> save) { m_save = std::move(save); }
    // The icons the dialog offers; the program's category icons unless set.
    void SetIcons(QList<QIcon> icons) { m_icons = std::move(icons); }

private:
    bool RunDialog(int mode, TCategoryDataObject* data);
    void SaveDatabase();

    ITMKernel* m_kernel;
    std::function<void()> m_save;
    QList<QIcon> m_icons;
};
