/*
 * Checks the auto-complete field with its drop-down menu, and the text field with its floating
 * label and input line. Before each test init() shows a fresh window holding one auto-complete
 * field with three entries; cleanup() deletes it. The menu tests type into the field and read the
 * result through menu() and rows(), which look at the real widgets in the window. Visibility and
 * focus may change only after some events, so those checks retry, and settleAnimations() moves
 * running animations to their end to save waiting.
 */
#include <QtTest>

#include "material2/settleAnimations.h"

#include <QVBoxLayout>

#include "material/QtMaterialAutoComplete.h"
#include "material/QtMaterialFlatButton.h"
#include "material/QtMaterialStyle.h"
#include "material/QtMaterialTextField.h"
#include "material/QtMaterialTextField_p.h"

// QtTest calls the slots init() and cleanup() around every test function, including those that
// build a text field of their own.
class TestAutoComplete : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filtersIgnoringCase();
    void blanksCloseTheMenu();
    void shrinkingResultsRemovesRows();
    void choosingARow();
    void menuFollowsField();

    void textFieldDefaults();
    void labelFloatsOnFocus();
    void labelStaysUpWithText();
    void disabledInputLineIsDashed();

private:
    QWidget *menu() const;
    QStringList rows() const;

    // Owns the field, the menu and any text field a test adds; deleting it in cleanup() frees them
    // together.
    QWidget *m_parent = nullptr;
    QtMaterialAutoComplete *m_field = nullptr;
};

void TestAutoComplete::init()
{
    m_parent = new QWidget;
    m_parent->resize(400, 400);
    m_field = new QtMaterialAutoComplete(m_parent);
    m_field->setGeometry(10, 10, 200, 40);
    // Rows appear in this order. The mixed case and the shared letters are chosen for the
    // searches: the expected row counts in the tests depend on these exact strings.
    m_field->setDataSource({QStringLiteral("Kitchen light"), QStringLiteral("Living room"),
                            QStringLiteral("KITCHEN fan")});
    m_parent->show();
    // A window that has not been exposed cannot show its menu, so the visibility checks would
    // fail. If this fails, QtTest skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_parent));
}

void TestAutoComplete::cleanup()
{
    delete m_parent;
    m_parent = nullptr;
}

// The menu is a sibling of the field, not its child, and is recognised by its vertical layout. A
// test that adds another direct child with a QVBoxLayout could get that widget instead. Returns
// null if there is none.
QWidget *TestAutoComplete::menu() const
{
    const QList<QWidget *> children = m_parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (qobject_cast<QVBoxLayout *>(child->layout())) {
            return child;
        }
    }
    return nullptr;
}

QStringList TestAutoComplete::rows() const
{
    QStringList texts;
    QLayout *layout = menu()->layout();
    for (int i = 0; i < layout->count(); ++i) {
        auto *button = qobject_cast<QtMaterialFlatButton *>(layout->itemAt(i)->widget());
        // An item that is not a flat button shows up as a question mark, so it fails the
        // comparison instead of being passed over or crashing.
        texts << (button ? button->text() : QStringLiteral("?"));
    }
    return texts;
}

void TestAutoComplete::filtersIgnoringCase()
{
    QVERIFY(menu());
    QVERIFY(!menu()->isVisible());

    QTest::keyClicks(m_field, QStringLiteral("kitch"));
    QCOMPARE(rows(), QStringList({QStringLiteral("Kitchen light"), QStringLiteral("KITCHEN fan")}));
    QTRY_VERIFY(menu()->isVisible());
    // Each row is 50 pixels high: two rows give 100, the single row below gives 50, and no rows
    // give 0.
    QCOMPARE(menu()->height(), 100);
    QVERIFY(menu()->width() >= m_field->width());

    // Contained anywhere, not only at the start.
    m_field->clear();
    QTest::keyClicks(m_field, QStringLiteral("ROOM"));
    QCOMPARE(rows(), QStringList({QStringLiteral("Living room")}));
    QCOMPARE(menu()->height(), 50);

    // Typed after ROOM, so the search is now ROOMzz, which no entry contains.
    QTest::keyClicks(m_field, QStringLiteral("zz"));
    QCOMPARE(rows(), QStringList());
    QTRY_VERIFY(!menu()->isVisible());
}

void TestAutoComplete::blanksCloseTheMenu()
{
    // Fills the menu first, with the matches Kitchen light and Living room, so that there is
    // something to close.
    QTest::keyClicks(m_field, QStringLiteral("li"));
    QTRY_VERIFY(menu()->isVisible());
    QCOMPARE(rows().size(), 2);

    m_field->clear();
    QTest::keyClicks(m_field, QStringLiteral("   "));
    QCOMPARE(rows(), QStringList());
    QCOMPARE(menu()->height(), 0);
    QTRY_VERIFY(!menu()->isVisible());
}

void TestAutoComplete::shrinkingResultsRemovesRows()
{
    // The letter i occurs in all three entries. Adding t makes the search it, which Living room
    // does not contain.
    QTest::keyClicks(m_field, QStringLiteral("i"));
    QCOMPARE(rows().size(), 3);
    QTest::keyClicks(m_field, QStringLiteral("t"));
    QCOMPARE(rows(), QStringList({QStringLiteral("Kitchen light"), QStringLiteral("KITCHEN fan")}));
    // The search through all descendants shows that the dropped row's button is gone from the
    // window, not merely taken out of the layout.
    QCOMPARE(m_parent->findChildren<QtMaterialFlatButton *>().size(), 2);
}

void TestAutoComplete::choosingARow()
{
    QSignalSpy selected(m_field, &QtMaterialAutoComplete::itemSelected);
    QSignalSpy edited(m_field, &QLineEdit::textEdited);

    QTest::keyClicks(m_field, QStringLiteral("kit"));
    QTRY_VERIFY(menu()->isVisible());
    // Forgets the signals caused by typing, so what is counted below comes from the choice alone.
    edited.clear();

    QLayout *layout = menu()->layout();
    QWidget *second = layout->itemAt(1)->widget();
    // y = 25 is the middle of a row 50 pixels high.
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(10, 25));

    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("KITCHEN fan"));
    QCOMPARE(m_field->text(), QStringLiteral("KITCHEN fan"));
    // Setting the text runs no new search.
    QCOMPARE(edited.count(), 0);
    // A new search for the chosen text would match only KITCHEN fan and leave one row; two rows
    // show that the list was not filtered again.
    QCOMPARE(rows().size(), 2);
    // The menu fades out.
    settleAnimations(menu());
    QTRY_VERIFY(!menu()->isVisible());
}

// The menu follows even while it is closed. Its top is the field's top plus its height plus a gap
// of 6, here 96.
void TestAutoComplete::menuFollowsField()
{
    m_field->move(30, 50);
    QCOMPARE(menu()->pos(), QPoint(30, 50 + 40 + 6));
}

void TestAutoComplete::textFieldDefaults()
{
    QtMaterialTextField field;
    QVERIFY(!field.hasLabel());
    QVERIFY(field.hasInputLine());
    QCOMPARE(field.labelFontSize(), 9.5);
    QCOMPARE(field.textMargins(), QMargins(0, 2, 0, 4));
    QVERIFY(!field.hasFrame());
    QCOMPARE(field.textColor(), QtMaterialStyle::instance().themeColor(Material::ThemeText));
    QCOMPARE(field.labelColor(), QtMaterialStyle::instance().themeColor(Material::ThemeAccentDark));
    QCOMPARE(field.inkColor(), QtMaterialStyle::instance().themeColor(Material::ThemeAccent));
    QCOMPARE(field.inputLineColor(), QtMaterialStyle::instance().themeColor(Material::ThemePrimary));
    // The base colour is fully transparent, so what lies behind the field shows through.
    QCOMPARE(field.palette().color(QPalette::Active, QPalette::Base).alpha(), 0);
    // The label widget does not exist until a label is asked for, so code that looks it up must
    // expect null.
    QVERIFY(!field.findChild<QtMaterialTextFieldLabel *>());

    // One explicit colour turns the theme colours off. The palette is checked because QLineEdit
    // draws its text from there.
    field.setTextColor(Qt::red);
    QVERIFY(!field.useThemeColors());
    QCOMPARE(field.palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red));
    field.setUseThemeColors(true);
    QCOMPARE(field.palette().color(QPalette::Active, QPalette::Text),
             QtMaterialStyle::instance().themeColor(Material::ThemeText));
}

void TestAutoComplete::labelFloatsOnFocus()
{
    QtMaterialTextField *field = new QtMaterialTextField(m_parent);
    field->setGeometry(10, 200, 200, 60);
    field->setLabelText(QStringLiteral("Room name"));
    field->show();
    QVERIFY(field->hasLabel());
    // The top margin makes room for the raised label above the text.
    QCOMPARE(field->contentsMargins(), QMargins(0, 23, 0, 0));

    QtMaterialTextFieldLabel *label = field->findChild<QtMaterialTextFieldLabel *>();
    QVERIFY(label);
    QCOMPARE(label->font().pointSize(), 19);
    QCOMPARE(label->geometry(), field->rect());
    // At rest the label lies at y = 26 in full size. With focus it moves up to y = 10 at half
    // scale, where the 19 point font looks like 9.5 points, the default label size.
    QCOMPARE(label->offset(), QPointF(0, 26));
    QCOMPARE(label->scale(), 1.0);
    QCOMPARE(label->color(), field->labelColor());

    // hasFocus() can only be true in the active window, so the window is activated before the
    // focus is set.
    QApplication::setActiveWindow(m_parent);
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    settleAnimations(field);
    QTRY_COMPARE(label->offset(), QPointF(0, 10));
    QCOMPARE(label->scale(), 0.5);
    QTRY_COMPARE(label->color(), field->inkColor());

    // Giving the focus to another field takes it away from this one, which is still empty, so its
    // label sinks back.
    m_field->setFocus();
    settleAnimations(field);
    QTRY_COMPARE(label->offset(), QPointF(0, 26));
    QCOMPARE(label->scale(), 1.0);

    // Hiding the label keeps the widget; margins go back to zero.
    field->setLabelVisible(false);
    QCOMPARE(field->contentsMargins(), QMargins(0, 0, 0, 0));
    // The same object must come back, so a pointer to the label stays valid while it is hidden.
    QCOMPARE(field->findChild<QtMaterialTextFieldLabel *>(), label);

    field->setLabelVisible(true);
    field->setLabelFontSize(12);
    QCOMPARE(label->font().pointSizeF(), 12.0);
}

void TestAutoComplete::labelStaysUpWithText()
{
    QtMaterialTextField *field = new QtMaterialTextField(m_parent);
    field->setGeometry(10, 200, 200, 60);
    field->setLabelText(QStringLiteral("Room name"));
    field->show();
    QtMaterialTextFieldLabel *label = field->findChild<QtMaterialTextFieldLabel *>();

    QApplication::setActiveWindow(m_parent);
    field->setFocus();
    settleAnimations(field);
    QTRY_COMPARE(label->offset(), QPointF(0, 10));
    // Text is the one difference from labelFloatsOnFocus(): with it, losing the focus must not
    // lower the label.
    QTest::keyClicks(field, QStringLiteral("Hall"));

    m_field->setFocus();
    QTRY_VERIFY(!field->hasFocus());
    // Gives a falling animation time to start. Checked at once, the label would still be up even
    // if it were about to sink.
    QTest::qWait(20);
    QCOMPARE(label->offset(), QPointF(0, 10));

    // Text set by code lifts the label at once.
    QtMaterialTextField *other = new QtMaterialTextField(m_parent);
    other->setLabelText(QStringLiteral("Floor"));
    QtMaterialTextFieldLabel *otherLabel = other->findChild<QtMaterialTextFieldLabel *>();
    other->setText(QStringLiteral("First"));
    // No focus, no event processing and no settling in between: the position has to be right as
    // soon as setText() returns.
    QCOMPARE(otherLabel->offset(), QPointF(0, 10));
}

void TestAutoComplete::disabledInputLineIsDashed()
{
    QtMaterialTextField field;
    field.resize(100, 40);
    field.setInputLineColor(Qt::red);
    const QImage enabled = field.grab().toImage();

    field.setEnabled(false);
    const QImage disabled = field.grab().toImage();

    int enabledRed = 0;
    int disabledRed = 0;
    // The input line is looked for in the bottom row of pixels.
    const int y = enabled.height() - 1;
    for (int x = 3; x < enabled.width(); ++x) {
        // A comparison adds 1 when true and 0 when false, so this counts the pixels that are
        // exactly red.
        enabledRed += enabled.pixelColor(x, y) == QColor(Qt::red);
        disabledRed += disabled.pixelColor(x, y) == QColor(Qt::red);
    }
    QVERIFY(enabledRed > 90);
    // The loop visits 97 columns of a 100 pixel image. If all are red when enabled, the dashed
    // line must have between 11 and 71: some red, but clear gaps.
    QVERIFY(disabledRed > 10 && disabledRed < enabledRed * 3 / 4);

    field.setInputLineVisible(false);
    QVERIFY(!field.hasInputLine());
}

QTEST_MAIN(TestAutoComplete)
#include "tst_auto_complete.moc"
