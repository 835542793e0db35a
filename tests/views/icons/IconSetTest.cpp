// The icon set: every command's picture is bundled and draws, one-colour
// pictures follow the palette in each mode, coloured ones keep their colours,
// the info and category images are told apart, and the signal colours read on
// light and dark bases.
#include "views/icons/IconSet.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Renders icons to small images and compares pixels, since an icon object does not show what it
// will draw. The helpers build a light and a dark palette, turn an icon into an image, and reduce
// that image to a set of colours or a count of drawn pixels. The tests set the application palette
// before they render, because the pictures depend on it, and the fixture puts it back afterwards.
// Contrast against the palette's base decides whether a colour can be read.
constexpr QSize Small(16, 16);

// Builds a palette whose disabled text differs from its active text, so that a picture drawn in
// the wrong mode shows up as a wrong colour. Tests read the expected colours back from the palette
// instead of repeating them.
QPalette MakePalette(const QColor& window, const QColor& text, const QColor& disabledText, const QColor& highlightedText)
{
    QPalette palette(text, window);
    // These three roles are overridden for the Disabled group alone; the two colours set after the
    // loop apply to all groups.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Base, window);
    palette.setColor(QPalette::HighlightedText, highlightedText);
    return palette;
}

const QPalette Light = MakePalette(Qt::white, QColor(0x20, 0x20, 0x20), QColor(0xa0, 0xa0, 0xa0), Qt::white);
// The highlighted text is yellowish here and unlike the window text, so a selected picture cannot
// pass by using the normal colour. In the light palette it is plain white.
const QPalette Dark = MakePalette(QColor(0x1e, 0x1e, 0x20), QColor(0xe6, 0xe6, 0xe6), QColor(0x70, 0x70, 0x70),
    QColor(0xff, 0xff, 0x80));

QImage Render(const QIcon& icon, QSize size = Small, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(size, 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The distinct colours of the clearly opaque pixels (edges blend, so only
// pixels of high coverage count).
QSet<QRgb> OpaqueColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The mask drops the alpha value, so pixels of alpha 250 and 255 with the same red,
            // green and blue count as one colour.
            if (qAlpha(pixel) >= 250)
                colours.insert(pixel & RGB_MASK);
        }
    }
    return colours;
}

// Counts each pixel that is not fully transparent, however faint, unlike OpaqueColours, which
// wants an alpha of at least 250. Zero therefore means that nothing at all was drawn, and a null
// image gives zero too.
int OpaqueCount(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return count;
}

// The relative luminance used by the web accessibility guidelines, from 0 for black to 1 for
// white.
double Luminance(const QColor& colour)
{
    // Undoes the sRGB gamma of one channel in the range 0 to 1; the dark end is a straight line
    // and the rest a power curve.
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The contrast ratio, the same whichever colour comes first. Black on white gives (1 + 0.05) / (0
// + 0.05) = 21, and two equal colours give 1.
double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Restores the application palette after each test. It is shared by the whole process, so a dark
// palette left behind would affect whatever runs next.
class IconSetTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = QApplication::palette(); }
    void TearDown() override { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

// The commands of the toolbars and the navigation bar, and the file, edit and
// help commands: a missing entry in the table would leave a blank button.
const char* const ToolbarCommands[] = {
    "ActionNewDatabase", "ActionOpenDatabase", "ActionSaveDatabase", "ActionSaveAs", "ActionDatabaseSaveCopyAs",
    "ActionImportCSV", "ActionExportCSV", "ActionExportData_XML", "ActionPrint", "ActionPrintPreview", "ActionExit",
    "ActionAddCategory", "ActionAddSubCategory", "ActionEditCategory", "ActionDeleteCategory",
    "ActionCategoryMoveUp", "ActionCategoryMoveDown", "ActionSortCategories", "ActionCategoryOutdent",
    "ActionCategoryIndent", "ActionSetFilterByCategory", "ActionNewTask", "ActionEditTask", "ActionDeleteTask",
    "ActionFindTasks", "ActionTaskMoveDown", "ActionTaskMoveUp", "ActionDecreasePriority", "ActionPriorityUp",
    "ActionSendTaskToResource", "ActionTaskView_DuplicateTask", "ActionTaskView_CopyTasks",
    "ActionTaskView_PasteTasks", "ActionPasteFromClipboard", "ActionNewResource", "ActionEditResource",
    "ActionDeleteResource", "ActionSendToDoList", "ActionPutToDoListToFTP", "ActionActivateTaskView",
    "ActionActivateResourceView", "ActionFilterClear", "ActionHelp", "ActionShowTips", "ActionAbout",
    "ActionWebPage", "ActionOptions",
};

TEST_F(IconSetTest, EveryCommandOfTheTableHasABundledPictureThatDraws)
{
    // Checked in both directions: the listed commands must be in the table, and then each name in
    // the table must lead to a picture.
    QStringList names = TIconSet::CommandNames();
    for (const char* name : ToolbarCommands)
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name << " has no icon";
    for (const QString& name : names) {
        const QString file = TIconSet::CommandFile(name);
        // The prefix ":/" marks a Qt resource, so the picture is built into the program and does
        // not depend on an installed file.
        ASSERT_TRUE(file.startsWith(QLatin1String(":/"))) << qPrintable(name);
        EXPECT_TRUE(QFile::exists(file)) << qPrintable(file);
        // A damaged file would pass the check for existence, so it is parsed as well.
        EXPECT_TRUE(QSvgRenderer(file).isValid()) << qPrintable(file);
        const QIcon icon = TIconSet::Command(name);
        ASSERT_FALSE(icon.isNull()) << qPrintable(name);
        EXPECT_GT(OpaqueCount(Render(icon)), 10) << qPrintable(name) << " draws nothing";
    }
    // An unknown command yields a null icon and an empty path, not a substitute picture.
    EXPECT_TRUE(TIconSet::Command(u"ActionNoSuchCommand").isNull());
    EXPECT_TRUE(TIconSet::CommandFile(u"ActionNoSuchCommand").isEmpty());
}

TEST_F(IconSetTest, OneColourPicturesTakeThePalettesTextColourInEachMode)
{
    const QIcon icon = TIconSet::Command(u"ActionNewTask");
    // Pairs a palette and icon mode with the palette entry whose colour the picture should have.
    // For example, the light palette in Disabled mode expects 0xa0a0a0, and the dark one in
    // Selected mode expects 0xffff80.
    struct TCase {
        const QPalette* palette;
        QIcon::Mode mode;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    const TCase cases[] = {
        {&Light, QIcon::Normal, QPalette::Active, QPalette::WindowText},
        {&Dark, QIcon::Normal, QPalette::Active, QPalette::WindowText},
        {&Light, QIcon::Disabled, QPalette::Disabled, QPalette::WindowText},
        {&Dark, QIcon::Disabled, QPalette::Disabled, QPalette::WindowText},
        {&Dark, QIcon::Selected, QPalette::Active, QPalette::HighlightedText},
        {&Light, QIcon::Normal, QPalette::Active, QPalette::WindowText},  // and back
    };
    for (const TCase& c : cases) {
        // The same icon throughout: a palette change must not serve a picture
        // rendered for the previous one.
        QApplication::setPalette(*c.palette);
        const QSet<QRgb> colours = OpaqueColours(Render(icon, Small, c.mode));
        // Comparing with a set of exactly one colour fails both for a stray second colour and for
        // a picture with no opaque pixel.
        const QRgb expected = c.palette->color(c.group, c.role).rgb() & RGB_MASK;
        EXPECT_EQ(colours, QSet<QRgb>{expected}) << "mode " << int(c.mode);
    }
}

TEST_F(IconSetTest, DisabledPicturesAreDimmedEvenWithoutADisabledColour)
{
    QApplication::setPalette(Dark);
    const QIcon icon = TIconSet::Category(3);
    EXPECT_NE(Render(icon, Small, QIcon::Disabled), Render(icon, Small, QIcon::Normal));

    // With the disabled text equal to the active text, colour can no longer tell the modes apart.
    // The picture must then be dimmed by transparency, which leaves no pixel at alpha 250 or
    // above.
    QPalette flat = Dark;
    flat.setColor(QPalette::Disabled, QPalette::WindowText, Dark.color(QPalette::Active, QPalette::WindowText));
    QApplication::setPalette(flat);
    const QImage disabled = Render(icon, Small, QIcon::Disabled);
    EXPECT_NE(disabled, Render(icon, Small, QIcon::Normal));
    EXPECT_TRUE(OpaqueColours(disabled).isEmpty()) << "a disabled picture stays see-through";

    // Full-colour pictures turn grey.
    for (const QRgb colour : OpaqueColours(Render(TIconSet::Program(), Small, QIcon::Disabled))) {
        // Equal red, green and blue make a grey, whatever its brightness.
        EXPECT_EQ(qRed(colour), qGreen(colour));
        EXPECT_EQ(qGreen(colour), qBlue(colour));
    }
}

TEST_F(IconSetTest, ColouredImagesKeepTheirColoursOnEitherPalette)
{
    // Priorities come first and statuses after them, so the index in a failure message counts
    // through both groups.
    std::vector<QIcon> icons;
    for (int i = 0; i < TIconSet::PriorityCount; ++i)
        icons.push_back(TIconSet::Priority(i));
    for (int i = 0; i < TIconSet::StatusCount; ++i)
        icons.push_back(TIconSet::Status(i));
    for (const QIcon& icon : icons) {
        QApplication::setPalette(Light);
        const QSet<QRgb> onLight = OpaqueColours(Render(icon));
        QApplication::setPalette(Dark);
        EXPECT_EQ(OpaqueColours(Render(icon)), onLight);
        // One flat colour per picture is required, and the test stops otherwise because the next
        // line dereferences the first element.
        ASSERT_EQ(onLight.size(), 1) << &icon - icons.data();
        const QColor colour = QColor::fromRgb(*onLight.begin());
        // The same colour has to work on both bases, which leaves only middle tones. On white,
        // 1.05 / 2.5 - 0.05 allows a luminance of at most 0.37; on the dark base it must be at
        // least about 0.11.
        EXPECT_GE(Contrast(colour, Light.color(QPalette::Base)), 2.5) << qPrintable(colour.name());
        EXPECT_GE(Contrast(colour, Dark.color(QPalette::Base)), 2.5) << qPrintable(colour.name());
    }
    // Numbers on either side of the range give null icons, where categories fall back to a
    // default.
    for (int outside : {-1, 6})
        EXPECT_TRUE(TIconSet::Priority(outside).isNull() && TIconSet::Status(outside).isNull()) << outside;
}

TEST_F(IconSetTest, TheSixteenInfoImagesAreDistinctWideAndSquare)
{
    // Each combination must be recognisable both in the wide strip and squeezed into a square.
    for (const QSize size : {TIconSet::InfoSize(16), QSize(32, 32)}) {
        std::vector<QImage> images;
        for (int flags = 0; flags < TIconSet::InfoCount; ++flags)
            images.push_back(Render(TIconSet::Info(flags), size));
        EXPECT_EQ(OpaqueCount(images[0]), 0) << "no flag, no picture";
        // Starting b at a + 1 compares each pair once and no picture with itself.
        for (int a = 0; a < TIconSet::InfoCount; ++a) {
            for (int b = a + 1; b < TIconSet::InfoCount; ++b)
                EXPECT_NE(images[a], images[b]) << "flags " << a << " and " << b << " at " << size.width();
        }
    }
    // In the wide picture a flag keeps its slot whatever the others: the
    // hyperlink glyph alone draws exactly the right quarter of all four.
    const QSize wide = TIconSet::InfoSize(16);
    // 15 sets all four flags and 8 only the last. At height 16 the strip has four slots of 16
    // pixels, so the slot of flag 8 starts at x = 48, and the 48 pixels before it must stay empty
    // when it is alone.
    const QImage all = Render(TIconSet::Info(15), wide);
    const QImage link = Render(TIconSet::Info(8), wide);
    EXPECT_EQ(all.copy(48, 0, 16, 16), link.copy(48, 0, 16, 16));
    EXPECT_EQ(OpaqueCount(link.copy(0, 0, 48, 16)), 0);
}

TEST_F(IconSetTest, CategoryImagesAreDistinctAndUnknownNumbersGetTheDefault)
{
    std::vector<QImage> images;
    for (int i = 0; i < TIconSet::CategoryCount; ++i)
        images.push_back(Render(TIconSet::Category(i)));
    for (int a = 0; a < TIconSet::CategoryCount; ++a) {
        EXPECT_GT(OpaqueCount(images[a]), 10) << a;
        for (int b = a + 1; b < TIconSet::CategoryCount; ++b)
            EXPECT_NE(images[a], images[b]) << "categories " << a << " and " << b;
    }
    // Tries a negative number as well as numbers past the end. Both the file and the drawn picture
    // must be those of the default category.
    for (int outside : {-1, 17, 1000}) {
        EXPECT_EQ(TIconSet::CategoryFile(outside), TIconSet::CategoryFile(TIconSet::DefaultCategory));
        EXPECT_EQ(Render(TIconSet::Category(outside)), images[TIconSet::DefaultCategory]) << outside;
    }
}

TEST_F(IconSetTest, FolderStatesProgramAndTrayIconsDrawForEachEdition)
{
    EXPECT_NE(Render(TIconSet::Folder(true)), Render(TIconSet::Folder(false)));
    std::vector<QImage> programs;
    for (auto edition : {TIconSet::TEdition::Desk, TIconSet::TEdition::Solo, TIconSet::TEdition::Crew}) {
        // The packaged icon is read from the source tree, through a path fixed at build time. This
        // ties the name returned for each edition to a file that is really there.
        const QString packaged = QStringLiteral(TARVO_TESTS_DIR "/../packaging/icons/hicolor/scalable/apps/%1.svg")
                                     .arg(TIconSet::ProgramIconName(edition));
        EXPECT_TRUE(QSvgRenderer(packaged).isValid()) << qPrintable(packaged);
        programs.push_back(Render(TIconSet::Program(edition), QSize(32, 32)));
        // More than two solid colours rules out a one-colour picture that follows the palette.
        EXPECT_GT(OpaqueColours(programs.back()).size(), 2) << "the program icon is in full colour";
        EXPECT_GT(OpaqueCount(Render(TIconSet::Tray(edition))), 50);
    }
    EXPECT_NE(programs[0], programs[1]);
    EXPECT_NE(programs[0], programs[2]);
}

TEST_F(IconSetTest, SignalColoursReadOnLightAndDarkBases)
{
    for (const QPalette* palette : {&Light, &Dark}) {
        const QColor base = palette->color(QPalette::Base);
        // The palette is passed in, so the application palette plays no part here. Each signal may
        // have a different shade per palette, which makes the stricter ratio of 3 reachable on
        // both bases; the last check confirms that red does change.
        for (auto signal : {TIconSet::TSignal::Red, TIconSet::TSignal::Amber, TIconSet::TSignal::Green})
            EXPECT_GE(Contrast(TIconSet::SignalColor(signal, *palette), base), 3.0) << int(signal);
    }
    EXPECT_NE(TIconSet::SignalColor(TIconSet::TSignal::Red, Light), TIconSet::SignalColor(TIconSet::TSignal::Red, Dark));
}

TEST_F(IconSetTest, ActionsWithoutAnIconGetTheirCommandsIcon)
{
    // The object name is the key for the lookup. The three actions cover a known name, an unknown
    // name, and a known name whose action already has an icon.
    QAction named;
    named.setObjectName(QStringLiteral("ActionSaveDatabase"));
    QAction unknown;
    unknown.setObjectName(QStringLiteral("ActionNoSuchCommand"));
    QAction own;
    own.setObjectName(QStringLiteral("ActionExit"));
    const QIcon ownIcon = TIconSet::Category(5);
    own.setIcon(ownIcon);

    // The null entry checks that the list may contain gaps.
    TIconSet::ApplyToActions({&named, &unknown, &own, nullptr});
    // Icons have no equality operator, so their rendered pictures are compared.
    EXPECT_EQ(Render(named.icon()), Render(TIconSet::Command(u"ActionSaveDatabase")));
    EXPECT_TRUE(unknown.icon().isNull());
    // ActionExit has a picture in the table, so this would fail if the table replaced an icon
    // already set.
    EXPECT_EQ(Render(own.icon()), Render(ownIcon));
}

}  // namespace
