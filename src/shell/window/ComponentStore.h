// The main window's small view choices that are not column layouts, docks or
// bars: the open navigation group, and the task grid's footer, group-by box,
// group footers and note preview. (The category tree sizes its columns to
// their contents, so there are no widths of its own to keep.) Kept in
// the Store file of the Dsk folder; a missing or foreign file leaves the
// built-in choices.
#pragma once

#include <QString>

struct TComponentState {
    int navigationPage = 0;
    bool footer = false;
    bool groupByBox = true;
    bool groupFooters = true;
    bool notePreview = true;

    bool operator==(const TComponentState&) const = default;
};

class TComponentStore {
public:
    explicit TComponentStore(QString path);

    // The stored choices over the given defaults (each value only when stored and sound).
    TComponentState Read(const TComponentState& defaults) const;
    // False when the file could not be written; the old one then stays.
    bool Write(const TComponentState& state) const;

private:
    void WriteFile(const TComponentState& state) const;  // throws when the file cannot be written

    QString m_path;
};
