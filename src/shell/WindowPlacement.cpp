/*
 * Saves the main window's placement as text values in one section of an ini file and turns them
 * back into a WindowPlacement. Reading is all or nothing: the texts are parsed first, then the
 * ranges are checked, and last the position is tested against the screens now present. Writing
 * uses the same keys and formats but checks no ranges, so an unusable value is turned down only at
 * the next read. The screen test needs the QGuiApplication to exist.
 */
#include "shell/WindowPlacement.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

#include "packages/IniFile.h"

namespace tavlo {

namespace {

const QString kSection = QStringLiteral("MainWindow");
const QString kPosition = QStringLiteral("Position");
const QString kSize = QStringLiteral("Size");
const QString kMaximized = QStringLiteral("Maximized");
const QString kSimpleMode = QStringLiteral("SimpleMode");
const QString kRightPaneShare = QStringLiteral("RightPaneShare");
const QString kRightPaneSplit = QStringLiteral("RightPaneSplit");

// Smaller or larger than this, a saved size is not one the window ever had.
constexpr int kMinimumSide = 100;
constexpr int kMaximumSide = 32767;
// How much of the frame a screen must show: enough of the title bar to grab it.
constexpr int kGrabbableWidth = 100;
constexpr int kGrabbableHeight = 30;

// Parses exactly count comma-separated integers, spaces around them allowed: for count 2, "10,
// -20" gives 10 and -20, while "10" and "10,x" give none. Empty text splits into one empty part,
// so it fails for a count of 1 as well.
std::optional<QList<int>> Numbers(const QString& text, qsizetype count) {
    const QStringList parts = text.split(u',');
    if (parts.size() != count) return std::nullopt;
    QList<int> numbers;
    for (const QString& part : parts) {
        bool ok = false;
        numbers.append(part.trimmed().toInt(&ok));
        if (!ok) return std::nullopt;
    }
    return numbers;
}

// Only the two texts FlagText writes are accepted; anything else, empty text included, counts as
// damage rather than as false.
std::optional<bool> Flag(const QString& text) {
    if (text == u'0') return false;
    if (text == u'1') return true;
    return std::nullopt;
}

QString FlagText(bool flag) {
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

QString DefaultPlacementFilePath() {
    // The folder depends on the application name, which must therefore be set before this is
    // called.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/window.ini");
}

std::optional<WindowPlacement> ReadPlacement(const QString& file) {
    if (!QFileInfo(file).isFile()) return std::nullopt;
    IniFile ini;
    if (!ini.Load(file)) return std::nullopt;
    const auto position = Numbers(ini.Value(kSection, kPosition), 2);
    const auto size = Numbers(ini.Value(kSection, kSize), 2);
    const auto maximized = Flag(ini.Value(kSection, kMaximized));
    const auto simple = Flag(ini.Value(kSection, kSimpleMode));
    const auto share = Numbers(ini.Value(kSection, kRightPaneShare), 1);
    if (!position || !size || !maximized || !simple || !share) return std::nullopt;
    WindowPlacement placement;
    placement.position = {(*position)[0], (*position)[1]};
    placement.fullSize = {(*size)[0], (*size)[1]};
    placement.maximized = *maximized;
    placement.simpleMode = *simple;
    placement.rightPanePermille = (*share)[0];
    // The splitter state is the one value that cannot reject the placement.
    placement.rightPaneSplit =
        QByteArray::fromBase64(ini.Value(kSection, kRightPaneSplit).toLatin1());
    const auto sensible = [](int side) { return side >= kMinimumSide && side <= kMaximumSide; };
    if (!sensible(placement.fullSize.width()) || !sensible(placement.fullSize.height()) ||
        placement.rightPanePermille < 0 || placement.rightPanePermille >= 1000)
        return std::nullopt;
    if (!IsOnAScreen(QRect(placement.position, placement.fullSize))) return std::nullopt;
    return placement;
}

bool WritePlacement(const QString& file, const WindowPlacement& placement, QString* error) {
    IniFile ini;
    // Keys that other versions add stay as they are; a file that cannot be read is
    // replaced whole.
    static_cast<void>(ini.Load(file));
    ini.SetValue(kSection, kPosition,
                 QStringLiteral("%1,%2").arg(placement.position.x()).arg(placement.position.y()));
    ini.SetValue(
        kSection, kSize,
        QStringLiteral("%1,%2").arg(placement.fullSize.width()).arg(placement.fullSize.height()));
    ini.SetValue(kSection, kMaximized, FlagText(placement.maximized));
    ini.SetValue(kSection, kSimpleMode, FlagText(placement.simpleMode));
    ini.SetValue(kSection, kRightPaneShare, QString::number(placement.rightPanePermille));
    ini.SetValue(kSection, kRightPaneSplit,
                 QString::fromLatin1(placement.rightPaneSplit.toBase64()));
    QDir().mkpath(QFileInfo(file).absolutePath());
    const Done saved = ini.Save(file);
    if (!saved && error) *error = saved.Why().Text();
    return saved.Ok();
}

// Only the top strip of the frame counts, and one screen alone must show enough of it. On a screen
// spanning x 0 to 1919, an 800 wide frame at x 1820 shows 100 pixels and passes; at 1850 it shows
// 70 and fails. The strip's full height is required, so a top edge one pixel above the available
// area fails too.
bool IsOnAScreen(const QRect& frame) {
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), kGrabbableHeight));
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = screen->availableGeometry().intersected(titleBar);
        // A frame narrower than the grabbable width must be shown in its whole width.
        if (shown.width() >= std::min(kGrabbableWidth, frame.width()) &&
            shown.height() >= kGrabbableHeight)
            return true;
    }
    return false;
}

void CentreOnScreen(QWidget* window) {
    if (const QScreen* shown = window->screen())
        window->move(shown->availableGeometry().center() - window->rect().center());
}

}  // namespace tavlo
