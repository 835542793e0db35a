// Gallery pages of the icon set: every picture at 16, 22 and 32 pixels and,
// last, disabled at 16, with its name; the info images also in their wide
// form. People check them for crispness and contrast on both palettes.
#include "views/gallery/GalleryPages.h"
#include "views/icons/IconSet.h"

#include <QFileInfo>
#include <QPainter>

#include <utility>
#include <vector>

namespace {

// Three sheets of icon pictures are built here and registered with the gallery by name. Each Make
// function collects pairs of name and icon from TIconSet and hands them to a TIconSheet, which
// sets its size once in the constructor and draws the pairs in paintEvent. The size and the
// drawing both rest on Pictures(), so a picture added there widens the cells too. The entries do
// not change after construction.
constexpr int Sizes[] = {16, 22, 32};
constexpr int DisabledSize = 16;
constexpr int Gap = 8;
constexpr int RowHeight = 40;
constexpr int NameWidth = 215;

struct TSheetEntry {
    QString name;
    QIcon icon;
};

// A grid of pictures drawn straight through QIcon::paint, as views draw them.
class TIconSheet : public QWidget {
public:
    TIconSheet(std::vector<TSheetEntry> entries, int columns, bool wide)
        : m_entries(std::move(entries))
        , m_columns(columns)
        , m_wide(wide)
    {
        // Rounds up, so a last row that is only partly filled still gets its height: 9 entries in
        // 4 columns give (9 + 3) / 4 = 3 rows. The column count must not be 0.
        const int rows = (int(m_entries.size()) + m_columns - 1) / m_columns;
        // CellWidth() reads m_wide, which the initialiser list has set by now. The extra Gap in
        // the width is the left margin; the height has one margin above and one below.
        resize(m_columns * CellWidth() + Gap, rows * RowHeight + 2 * Gap);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.setPen(palette().windowText().color());
        for (int i = 0; i < int(m_entries.size()); ++i) {
            // Entries fill a row from left to right before the next row starts: with 4 columns,
            // entry 5 lands in column 1 of row 1.
            int left = Gap + (i % m_columns) * CellWidth();
            const int y = Gap + (i / m_columns) * RowHeight;
            for (const auto& [size, mode] : Pictures()) {
                // Pictures of different heights share one centre line: a 16 pixel picture starts
                // (40 - 16) / 2 = 12 pixels below the top of its row.
                m_entries[i].icon.paint(&painter, QRect(QPoint(left, y + (RowHeight - size.height()) / 2), size),
                    Qt::AlignCenter, mode);
                // Once the loop ends, left stands just behind the last picture, which is where the
                // name is drawn.
                left += size.width() + Gap;
            }
            painter.drawText(QRect(left, y, NameWidth, RowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                m_entries[i].name);
        }
    }

private:
    // The pictures of one cell: each size, the wide ones also as a square,
    // and the smallest disabled.
    std::vector<std::pair<QSize, QIcon::Mode>> Pictures() const
    {
        // On a wide sheet the side goes through TIconSet::InfoSize; on the others a picture is a
        // plain square.
        const auto sized = [this](int side) { return m_wide ? TIconSet::InfoSize(side) : QSize(side, side); };
        std::vector<std::pair<QSize, QIcon::Mode>> pictures;
        for (int side : Sizes)
            pictures.emplace_back(sized(side), QIcon::Normal);
        // Without this the wide sheet would show no square picture. Sizes[2] is the 32 pixel side.
        if (m_wide)
            pictures.emplace_back(QSize(Sizes[2], Sizes[2]), QIcon::Normal);
        pictures.emplace_back(sized(DisabledSize), QIcon::Disabled);
        return pictures;
    }
    int CellWidth() const
    {
        // On a sheet of squares this is 215 + 8 for the name, then 24 + 30 + 40 + 24 for the four
        // pictures with their gaps, 341 in all.
        int width = NameWidth + Gap;
        for (const auto& picture : Pictures())
            width += picture.first.width() + Gap;
        return width;
    }

    std::vector<TSheetEntry> m_entries;
    int m_columns;
    bool m_wide;
};

QString GlyphName(const QString& file)
{
    // The directory and the last suffix go first, then the marker: "a/star-symbolic.svg" becomes
    // "star".
    return QFileInfo(file).completeBaseName().remove(QStringLiteral("-symbolic"));
}

QWidget* MakeCommandSheet()
{
    std::vector<TSheetEntry> entries;
    for (const QString& name : TIconSet::CommandNames())
        entries.push_back({name, TIconSet::Command(name)});
    return new TIconSheet(std::move(entries), 4, false);
}

QWidget* MakeImageSheet()
{
    // The loops below index these arrays up to the counts in TIconSet, so a larger count needs
    // another name here.
    static const char* const Priorities[] = {"Lowest", "Low", "Normal", "High", "Highest", "Urgent"};
    static const char* const Statuses[] = {"Created", "Open", "Waiting", "Put On Hold", "Cancelled", "Ok"};
    static const char* const Editions[] = {"desk", "solo", "crew"};
    std::vector<TSheetEntry> entries;
    for (int i = 0; i < TIconSet::PriorityCount; ++i)
        entries.push_back({QStringLiteral("priority %1 %2").arg(i).arg(QLatin1String(Priorities[i])),
            TIconSet::Priority(i)});
    for (int i = 0; i < TIconSet::StatusCount; ++i)
        entries.push_back({QStringLiteral("status %1 %2").arg(i).arg(QLatin1String(Statuses[i])), TIconSet::Status(i)});
    entries.push_back({QStringLiteral("folder closed"), TIconSet::Folder(false)});
    entries.push_back({QStringLiteral("folder open"), TIconSet::Folder(true)});
    for (int i = 0; i < TIconSet::CategoryCount; ++i)
        entries.push_back({QStringLiteral("category %1 %2").arg(i).arg(GlyphName(TIconSet::CategoryFile(i))),
            TIconSet::Category(i)});
    for (int i = 0; i < 3; ++i) {
        // The loop index becomes the enum value, so Editions has to list its names in the order of
        // TEdition's values.
        const auto edition = static_cast<TIconSet::TEdition>(i);
        entries.push_back({QStringLiteral("program %1").arg(QLatin1String(Editions[i])), TIconSet::Program(edition)});
        entries.push_back({QStringLiteral("tray %1").arg(QLatin1String(Editions[i])), TIconSet::Tray(edition)});
    }
    return new TIconSheet(std::move(entries), 4, false);
}

QWidget* MakeInfoSheet()
{
    std::vector<TSheetEntry> entries;
    for (int flags = 0; flags < TIconSet::InfoCount; ++flags)
        entries.push_back({QStringLiteral("info %1").arg(flags), TIconSet::Info(flags)});
    return new TIconSheet(std::move(entries), 2, true);
}

// The Make functions are handed over as pointers and not called here, so declaring a registration
// creates no widget.
const GalleryRegistration commands{QStringLiteral("icons-commands"), MakeCommandSheet};
const GalleryRegistration images{QStringLiteral("icons-images"), MakeImageSheet};
const GalleryRegistration info{QStringLiteral("icons-info"), MakeInfoSheet};

}  // namespace
