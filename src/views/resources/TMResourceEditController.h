// Opens the resource dialog for the resource views: a new resource, or the
// editing of one. The dialog works on a copy; a confirmed dialog is copied
// into the resource and its listeners are told. The database file is not
// written here: a resource change reaches it with the next save.
#pragma once

#include <QObject>

class ITMResource;
class ITMResourceManager;
class TResourceDataObject;

class TTMResourceEditController : public QObject {
    Q_OBJECT
public:
    // The manager is not owned and must outlive the controller.
    explicit TTMResourceEditController(ITMResourceManager* resources, QObject* parent = nullptr);

    // True when the user confirmed and the resource was changed.
    bool ShowEditDialog(ITMResource* resource);
    // True when the user confirmed and a resource was created (the manager's last).
    bool ShowNewDialog();

private:
    bool RunDialog(int mode, TResourceDataObject* data);
    static void WriteFields(ITMResource* resource, const TResourceDataObject& data);

    ITMResourceManager* m_resources;
};
