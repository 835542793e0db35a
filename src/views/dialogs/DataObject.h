// What an editing dialog works on: a small copy of an item's fields that a
// controller fills before the dialog opens and reads back when it is confirmed.
// Shown in a drop-down, the object also names itself in one line of text.
#pragma once

#include <QString>

class TDataObject {
public:
    virtual ~TDataObject() = default;
    // The line a drop-down box shows for the object once it is confirmed.
    virtual QString Text() const { return QString(); }
};
