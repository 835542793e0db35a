/*
 * Supplies the task grid's icons, drawing each one on first use and keeping it afterwards. The
 * public functions check or mask the number they get, then ask Cached, which calls the matching
 * Draw function only when the number is not in that function's own cache. The Draw functions index
 * colour tables directly and rely on those checks. Info pictures come from the desktop theme where
 * it has them; the other icons are painted here. As pixmaps are involved, the functions belong on
 * the GUI thread.
 */
#include "views/tasks/TaskGridIcons.h"

#include "kernel/TMTask.h"
#include "kernel/TaskCodes.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace TaskGridIcons {

namespace {

// Goes with InfoWidth in the header, which has room for four places of Size pixels; a fifth flag
// needs both changed, and the mask in Info as well.
constexpr int InfoFlagCount = 4;

// Lowest to Urgent: cool to hot.
const std::array<QColor, TaskCodes::Count> PriorityColours = {
    QColor(0x5b, 0x8d, 0xd6), QColor(0x6a, 0xa8, 0x4f), QColor(0x9a, 0x9a, 0x9a),
    QColor(0xe6, 0x9a, 0x28), QColor(0xe0, 0x5a, 0x1e), QColor(0xd0, 0x1f, 0x2e)};
// Created, Open, Waiting, Put On Hold, Cancelled, Ok.
const std::array<QColor, TaskCodes::Count> StatusColours = {
    QColor(0x9a, 0x9a, 0x9a), QColor(0x35, 0x84, 0xe4), QColor(0xe6, 0x9a, 0x28),
    QColor(0x8f, 0x5a, 0xc8), QColor(0x77, 0x77, 0x77), QColor(0x2e, 0xa0, 0x43)};
// The number of colours may change freely, because DrawCategory wraps the image index by the size
// of this array.
const std::array<QColor, 8> CategoryColours = {QColor(0xe0, 0xb0, 0x40), QColor(0x35, 0x84, 0xe4),
    QColor(0x2e, 0xa0, 0x43), QColor(0xd0, 0x1f, 0x2e), QColor(0x8f, 0x5a, 0xc8), QColor(0xe6, 0x7e, 0x22),
    QColor(0x16, 0xa0, 0x9a), QColor(0x7a, 0x7a, 0x7a)};

// The height is fixed at Size and only the width varies. A new QPixmap has undefined contents, so
// without the fill the unpainted parts could show leftovers.
QPixmap Canvas(int width = Size)
{
    QPixmap pixmap(width, Size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// An arrow up for high, down for low, a bar for normal.
QIcon DrawPriority(int code)
{
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Needs a code from 0 to TaskCodes::Count - 1; Priority makes sure of that before the call.
    // This brush serves the bar, as the arrows are drawn with a pen.
    p.setBrush(PriorityColours[static_cast<size_t>(code)]);
    const int normal = static_cast<int>(TaskPriority::Normal);
    QPainterPath path;
    if (code == normal) {
        p.drawRoundedRect(QRectF(3, 6.5, 10, 3), 1, 1);
        return QIcon(pixmap);
    }
    const bool up = code > normal;
    // The distance from normal gives the number of arrows, so two priorities on the same side
    // never look alike.
    const int steps = up ? code - normal : normal - code;  // 1..3 chevrons
    for (int i = 0; i < steps; ++i) {
        // Arrows are stacked 4 pixels apart, starting from the bottom for high and from the top
        // for low. Two steps up give base lines at 10.5 and 6.5 with tips at 6 and 2; two steps
        // down give 5.5 and 9.5 with tips at 10 and 14.
        const double y = up ? 10.5 - i * 4.0 : 5.5 + i * 4.0;
        const double tip = up ? y - 4.5 : y + 4.5;
        path.moveTo(2, y);
        path.lineTo(8, tip);
        path.lineTo(14, y);
    }
    // The arrows are open lines. With the brush still set, drawPath would fill them into
    // triangles.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(PriorityColours[static_cast<size_t>(code)], 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    return QIcon(pixmap);
}

// Draws a disc in the status colour and puts a white sign on top. The code must be in range, which
// Status checks.
QIcon DrawStatus(int code)
{
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = StatusColours[static_cast<size_t>(code)];
    p.setPen(QPen(colour.darker(130), 1));
    // Created is left as an empty ring, which sets it apart from Open, as neither gets a sign in
    // the switch below.
    p.setBrush(code == static_cast<int>(TaskStatus::Created) ? QBrush(Qt::NoBrush) : QBrush(colour));
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (static_cast<TaskStatus>(code)) {
    case TaskStatus::Ok:
        p.drawPolyline(QPolygonF({QPointF(5, 8.2), QPointF(7.2, 10.4), QPointF(11, 5.8)}));
        break;
    case TaskStatus::Cancelled:
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        break;
    case TaskStatus::PutOnHold:
        p.drawLine(QPointF(6.5, 5.5), QPointF(6.5, 10.5));
        p.drawLine(QPointF(9.5, 5.5), QPointF(9.5, 10.5));
        break;
    case TaskStatus::Waiting:
        p.drawLine(QPointF(8, 5), QPointF(8, 8));
        p.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
        break;
    default:
        break;
    }
    return QIcon(pixmap);
}

// A theme icon's picture, or a drawn letter in a rounded square.
QPixmap FlagPicture(const char* themeName, QChar letter, const QColor& colour)
{
    // fromTheme gives a null icon when the theme lacks the name, and then the letter is drawn
    // instead.
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(themeName));
    if (!themed.isNull())
        return themed.pixmap(Size, Size);
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    QFont font = p.font();
    // Set in pixels, so the letter fits the 13 pixel square whatever the screen's font resolution.
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, QString(letter));
    return pixmap;
}

// Paints the pictures of the set flags side by side into one wide icon. Places of flags that are
// not set stay transparent.
QIcon DrawInfo(int flags)
{
    struct Place {
        int flag;
        const char* themeName;
        char letter;
        QColor colour;
    };
    // The order here is the order on screen: the index decides the place.
    const Place places[InfoFlagCount] = {
        {TaskInfoFlag::Note, "accessories-text-editor", 'N', QColor(0xc0, 0x8a, 0x1a)},
        {TaskInfoFlag::Alarm, "alarm-symbolic", 'R', QColor(0xd0, 0x1f, 0x2e)},
        {TaskInfoFlag::Recurrence, "view-refresh", 'C', QColor(0x35, 0x84, 0xe4)},
        {TaskInfoFlag::Link, "insert-link", 'L', QColor(0x2e, 0xa0, 0x43)},
    };
    QPixmap pixmap = Canvas(InfoWidth);
    QPainter p(&pixmap);
    // With Alarm and Link set, the pictures land at x = 16 and x = 48, while the places at 0 and
    // 32 stay empty.
    for (int i = 0; i < InfoFlagCount; ++i) {
        if (flags & places[i].flag)
            p.drawPixmap(i * Size, 0, FlagPicture(places[i].themeName, QLatin1Char(places[i].letter), places[i].colour));
    }
    return QIcon(pixmap);
}

QIcon DrawCategory(int imageIndex)
{
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Wraps an index of any size into the eight colours: 9 gives colour 1, and so does -9.
    const QColor colour = CategoryColours[static_cast<size_t>(std::abs(imageIndex)) % CategoryColours.size()];
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    // A folder: tab and body.
    QPainterPath path;
    path.moveTo(1.5, 4);
    path.lineTo(6, 4);
    path.lineTo(7.5, 5.5);
    path.lineTo(14.5, 5.5);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    p.drawPath(path);
    return QIcon(pixmap);
}

// The key is also the argument of the draw function, so the picture may depend on nothing else;
// anything more that changes it would have to become part of the key.
template <typename Draw>
QIcon Cached(QHash<int, QIcon>& cache, int key, Draw draw)
{
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const QIcon icon = draw(key);
    cache.insert(key, icon);
    return icon;
}

// Priorities and statuses share this test, as both have TaskCodes::Count codes.
bool IsCode(int code)
{
    return code >= 0 && code < TaskCodes::Count;
}

}  // namespace

// A code out of range gives a null icon and leaves no entry in the cache. The cache is local to
// the function because the same number means another picture in Status.
QIcon Priority(int code)
{
    static QHash<int, QIcon> cache;
    return IsCode(code) ? Cached(cache, code, DrawPriority) : QIcon();
}

QIcon Status(int code)
{
    static QHash<int, QIcon> cache;
    return IsCode(code) ? Cached(cache, code, DrawStatus) : QIcon();
}

// Zero and negative values give a null icon. The mask keeps the four lowest bits, so 0x13 and 0x3
// share one entry and the cache holds at most 16 icons.
QIcon Info(int flags)
{
    static QHash<int, QIcon> cache;
    return flags > 0 ? Cached(cache, flags & 0xF, DrawInfo) : QIcon();
}

// Needs no range check, because DrawCategory wraps the index. Two indexes with the same colour
// still get an entry each.
QIcon Category(int imageIndex)
{
    static QHash<int, QIcon> cache;
    return Cached(cache, imageIndex, DrawCategory);
}

}  // namespace TaskGridIcons
