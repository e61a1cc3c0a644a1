/*
 * Checks the avatar and the badge by reading their properties and by sampling single pixels of
 * what they paint. The pictures come from paint(), which renders onto a transparent image, so
 * alpha 0 means that the widget drew nothing there. Sample points are picked from the circle's
 * geometry: its centre, a spot beside the content, or a corner outside it. Expected colours are
 * read from the shared style and not written out as numbers.
 */
#include <QtTest>

#include "material/QtMaterialAvatar.h"
#include "material/QtMaterialBadge.h"
#include "material/QtMaterialStyle.h"

// DrawChildren alone leaves out the window background, which would otherwise fill the corners and
// hide where the circle ends. The image takes the widget's current size, so resize the widget
// first.
static QImage paint(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A function and not a static object, because a QPixmap may only be created once the application
// exists.
static QIcon squareIcon()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::black);
    return QIcon(pixmap);
}

class TestAvatarBadge : public QObject
{
    Q_OBJECT

private slots:
    void avatarDefaults();
    void avatarSizeSetsFont_data();
    void avatarSizeSetsFont();
    void avatarKindsReplaceEachOther();
    void avatarImageIsClippedToCircle();
    void avatarDisabled();

    void badgeDefaults();
    void badgeText();
    void badgeCoversParentAndPlacesCircle();
    void badgeIcon();
};

void TestAvatarBadge::avatarDefaults()
{
    QtMaterialAvatar avatar;
    QCOMPARE(avatar.type(), int(QtMaterialAvatar::LetterAvatar));
    QVERIFY(avatar.letter().isNull());
    QCOMPARE(avatar.size(), 40);
    // The hint is the circle's diameter plus 2, which leaves one pixel on each side.
    QCOMPARE(avatar.sizeHint(), QSize(42, 42));
    QCOMPARE(avatar.font().pointSize(), 16);
    QCOMPARE(avatar.backgroundColor(), QtMaterialStyle::instance().themeColor(Material::ThemePrimary));
    QCOMPARE(avatar.textColor(), QtMaterialStyle::instance().themeColor(Material::ThemeCanvas));

    avatar.resize(42, 42);
    const QImage image = paint(&avatar);
    // No letter is set, so even the centre shows the bare circle.
    QCOMPARE(image.pixelColor(21, 21), avatar.backgroundColor());
    // From the centre (21, 21) this point is 18 pixels away in both directions, about 25.5 in all,
    // and the radius is 20.
    QCOMPARE(image.pixelColor(3, 3).alpha(), 0);
}

// The font size is 0.4 times the avatar size in whole points: 30 gives 12, 80 gives 32, and 41
// gives 16.4, which becomes 16.
void TestAvatarBadge::avatarSizeSetsFont_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("points");

    QTest::newRow("30") << 30 << 12;
    QTest::newRow("41") << 41 << 16;
    QTest::newRow("80") << 80 << 32;
}

void TestAvatarBadge::avatarSizeSetsFont()
{
    QFETCH(int, size);
    QFETCH(int, points);

    QtMaterialAvatar avatar(QChar('K'));
    avatar.setSize(size);
    QCOMPARE(avatar.font().pointSize(), points);
    QCOMPARE(avatar.sizeHint(), QSize(size + 2, size + 2));
}

// An avatar shows one kind of content at a time. Setting a letter, icon or image changes the type
// and clears the kind shown before, which the tests below follow from image to letter to icon and
// back.
void TestAvatarBadge::avatarKindsReplaceEachOther()
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);

    QtMaterialAvatar avatar(picture);
    QCOMPARE(avatar.type(), int(QtMaterialAvatar::ImageAvatar));
    QVERIFY(!avatar.image().isNull());

    avatar.setLetter(QChar('M'));
    QCOMPARE(avatar.type(), int(QtMaterialAvatar::LetterAvatar));
    QCOMPARE(avatar.letter(), QChar('M'));
    QVERIFY(avatar.image().isNull());

    avatar.setIcon(squareIcon());
    QCOMPARE(avatar.type(), int(QtMaterialAvatar::IconAvatar));
    QVERIFY(avatar.letter().isNull());
    QVERIFY(!avatar.icon().isNull());

    avatar.setImage(picture);
    QVERIFY(avatar.icon().isNull());

    // An explicit colour switches the theme colours off; switching them on again discards the
    // yellow.
    avatar.setTextColor(Qt::yellow);
    QVERIFY(!avatar.useThemeColors());
    QCOMPARE(avatar.textColor(), QColor(Qt::yellow));
    avatar.setUseThemeColors(true);
    QCOMPARE(avatar.textColor(), QtMaterialStyle::instance().themeColor(Material::ThemeCanvas));
}

void TestAvatarBadge::avatarImageIsClippedToCircle()
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);

    QtMaterialAvatar avatar(picture);
    avatar.resize(42, 42);
    const QImage image = paint(&avatar);
    QCOMPARE(image.pixelColor(21, 21), QColor(Qt::red));
    // The corner of the 40 px square lies outside the circle.
    QCOMPARE(image.pixelColor(2, 2).alpha(), 0);
}

void TestAvatarBadge::avatarDisabled()
{
    QtMaterialAvatar avatar(QChar('A'));
    avatar.resize(42, 42);
    avatar.setEnabled(false);
    const QImage image = paint(&avatar);
    const QColor disabled = QtMaterialStyle::instance().themeColor(Material::ThemeDisabled);
    // The point lies 9 pixels right of and below the centre, about 12.7 away: inside the circle
    // but off the middle, where the letter is. Nothing lies behind the circle, so the alpha found
    // is that of the disabled colour itself.
    QCOMPARE(image.pixelColor(30, 30).alpha(), disabled.alpha());
}

void TestAvatarBadge::badgeDefaults()
{
    // Declared before the badge so that it is destroyed after it. In the other order the parent
    // would delete a badge that lives on the stack.
    QWidget parent;
    QtMaterialBadge badge(&parent);
    QCOMPARE(badge.text(), QStringLiteral("+1"));
    QVERIFY(badge.icon().isNull());
    // The badge covers its whole parent, so without this attribute it would catch the clicks meant
    // for the widget below.
    QVERIFY(badge.testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(badge.font().pointSize(), 10);
    QCOMPARE(badge.font().styleName(), QStringLiteral("Bold"));
    QCOMPARE(badge.relativePosition(), QPointF(0, 0));
    QCOMPARE(badge.backgroundColor(), QtMaterialStyle::instance().themeColor(Material::ThemeAccent));
    QCOMPARE(badge.textColor(), QtMaterialStyle::instance().themeColor(Material::ThemeCanvas));
}

void TestAvatarBadge::badgeText()
{
    QtMaterialBadge badge(QStringLiteral("12"));
    const QSize text = badge.fontMetrics().size(Qt::TextShowMnemonic, QStringLiteral("12"));
    // The larger side of the text plus 10, so a text of 16 by 14 gives a circle of 26 and a size
    // hint of 30. Measuring with the badge's own font keeps the test independent of the fonts
    // installed.
    const int diameter = qMax(text.width(), text.height()) + 10;
    QCOMPARE(badge.text(), QStringLiteral("12"));
    QCOMPARE(badge.getDiameter(), diameter);
    QCOMPARE(badge.sizeHint(), QSize(diameter + 4, diameter + 4));

    badge.setText(QStringLiteral("1000"));
    const QSize wide = badge.fontMetrics().size(Qt::TextShowMnemonic, QStringLiteral("1000"));
    QCOMPARE(badge.getDiameter(), qMax(wide.width(), wide.height()) + 10);
}

void TestAvatarBadge::badgeCoversParentAndPlacesCircle()
{
    QWidget parent;
    parent.resize(100, 60);
    QtMaterialBadge *badge = new QtMaterialBadge(QStringLiteral("3"), &parent);
    // Shown before the second resize because Qt holds back the resize event of a hidden widget
    // until it is shown, and the badge has to follow at once.
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(badge->geometry(), QRect(0, 0, 100, 60));

    parent.resize(160, 90);
    QCOMPARE(badge->geometry(), QRect(0, 0, 160, 90));

    // Text in the background colour: the whole circle reads as one colour.
    badge->setTextColor(badge->backgroundColor());
    const QColor accent = badge->backgroundColor();

    QImage image = paint(badge);
    // The centre of a 160 by 90 parent. The next point is 40 pixels to its right and must lie
    // outside the circle.
    QCOMPARE(image.pixelColor(80, 45), accent);
    QCOMPARE(image.pixelColor(120, 45).alpha(), 0);

    // The offset counts from the parent's centre: (80 + 40, 45 - 20) is (120, 25). The old centre
    // must then be empty.
    badge->setRelativePosition(40, -20);
    QCOMPARE(badge->relativePosition(), QPointF(40, -20));
    image = paint(badge);
    QCOMPARE(image.pixelColor(120, 25), accent);
    QCOMPARE(image.pixelColor(80, 45).alpha(), 0);

    badge->setEnabled(false);
    // With transparent text only the circle colours the sampled pixel, so its alpha can be
    // compared with the disabled colour.
    badge->setTextColor(Qt::transparent);
    image = paint(badge);
    QCOMPARE(image.pixelColor(120, 25).alpha(),
             QtMaterialStyle::instance().themeColor(Material::ThemeDisabled).alpha());
}

void TestAvatarBadge::badgeIcon()
{
    QtMaterialBadge badge(squareIcon());
    QVERIFY(!badge.icon().isNull());
    // An icon badge has a diameter of 24, and the hint adds 4 as it does for text. The extra 10
    // that text gets is not added.
    QCOMPARE(badge.sizeHint(), QSize(28, 28));
    QCOMPARE(badge.getDiameter(), 24);

    badge.setText(QStringLiteral("+2"));
    // The two setters differ: setText() drops the icon, while setIcon() below leaves the text
    // stored.
    QVERIFY(badge.icon().isNull());
    QVERIFY(badge.sizeHint() != QSize(28, 28));

    // setIcon keeps the text; the icon is drawn in its place.
    badge.setIcon(squareIcon());
    QCOMPARE(badge.text(), QStringLiteral("+2"));
    QCOMPARE(badge.getDiameter(), 24);
}

QTEST_MAIN(TestAvatarBadge)
#include "tst_avatar_badge.moc"
