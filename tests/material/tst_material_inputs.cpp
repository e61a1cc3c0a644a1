/*
 * Checks the themed line edit, combo box and date-time edit, mostly by comparing style sheets,
 * palettes and point sizes with literal values. Each slot builds its own widgets on the stack, so
 * no state passes from one test to the next. The render tests take another path: they size a
 * widget, grab it into an image and compare one pixel with a colour. The background colour is thus
 * pinned twice, as text in the sheet and as a painted pixel.
 */
#include <QCalendarWidget>
#include <QLineEdit>
#include <QListView>
#include <QtTest>

#include "MaterialTestUtil.h"
#include "material/QtMaterialComboBox.h"
#include "material/QtMaterialDateTimeEdit.h"
#include "material/QtMaterialLineEdit.h"

class TestMaterialInputs : public QObject
{
    Q_OBJECT

private slots:
    void lineEdit();
    void lineEditRenders();
    void comboBox();
    void comboBoxFontType();
    void comboBoxAndDateRender();
    void dateTimeEdit();
};

void TestMaterialInputs::lineEdit()
{
    QtMaterialLineEdit edit("192.168.1.1");
    QCOMPARE(edit.text(), QStringLiteral("192.168.1.1"));
    // The sheet is compared as one string, so even a changed space or a reordered property fails
    // here.
    QCOMPARE(edit.styleSheet(),
             QStringLiteral("QLineEdit{background-color: #263440;border: 1px solid lightGray;height:30px;"
                            "border-radius: 5px;}QLineEdit:hover{background-color: #557FA3;}"
                            "QLineEdit:focus{background-color: #263440;}"));
    // White text from the palette; the placeholder a dimmer white.
    QCOMPARE(edit.palette().color(QPalette::Text), QColor(Qt::white));
    // Only an alpha below opaque is required; the exact dimming may change without breaking the
    // test.
    QVERIFY(edit.palette().color(QPalette::PlaceholderText).alpha() < 255);
    QCOMPARE(edit.font().family(), QStringLiteral("Roboto"));
    QCOMPARE(edit.font().pointSizeF(), 16.0);
    QCOMPARE(edit.fontType(), Material::FontBody1);

    edit.setFontType(Material::FontH6);
    QCOMPARE(edit.fontType(), Material::FontH6);
    QCOMPARE(edit.font().pointSizeF(), 20.0);
}

void TestMaterialInputs::lineEditRenders()
{
    QtMaterialLineEdit edit;
    edit.resize(200, 40);
    const QImage image = MaterialTest::grab(&edit);
    // (100, 20) is the centre of the 200 x 40 widget, clear of the border and the rounded corners,
    // and the edit is empty, so no text covers it.
    QCOMPARE(MaterialTest::pixel(image, 100, 20), QColor("#263440"));
}

void TestMaterialInputs::comboBox()
{
    QtMaterialComboBox combo;
    const QString sheet = combo.styleSheet();
    // The sheet is checked in pieces (start, two inner rules, end), so the text between them may
    // change freely.
    QVERIFY(sheet.startsWith("QComboBox{background-color: #263440;border: 1px solid #ffffff;height:30px;"));
    QVERIFY(sheet.contains("QComboBox QAbstractScrollArea QScrollBar:vertical {width: 10px;background-color: "
                           "#263440;}QComboBox QAbstractItemView{"));
    QVERIFY(sheet.contains("QComboBox QAbstractItemView::item{background-color: #1F2933;color: #ffffff;height: "
                           "30px;border-radius: 5px;outline:none;}"));
    QVERIFY(sheet.endsWith("QComboBox QAbstractItemView::item:hover{background-color: #557FA3;color:#ffffff;}"));

    // A combo box has a line edit only while it is editable, so this also shows that it starts out
    // editable.
    QVERIFY(combo.lineEdit());
    QVERIFY(qobject_cast<QListView *>(combo.view()));
    QCOMPARE(combo.lineEdit()->font().pointSizeF(), 16.0);
    QCOMPARE(combo.view()->font().pointSizeF(), 16.0);

    combo.addItem("Lighting", 1);
    combo.addItem("Climate", 2);
    // Switching editing off removes the line edit, and selection has to work without it: index 1
    // is "Climate", whose data is 2.
    combo.setEditable(false);
    combo.setCurrentIndex(1);
    QCOMPARE(combo.currentData().toInt(), 2);
}

void TestMaterialInputs::comboBoxFontType()
{
    QtMaterialComboBox combo;
    combo.setFontType(Material::FontH5);
    QCOMPARE(combo.fontType(), Material::FontH5);
    QCOMPARE(combo.font().pointSizeF(), 24.0);
    // The font type reaches the combo box alone: 24 points there, while the line edit and the
    // popup list stay at 16.
    QCOMPARE(combo.lineEdit()->font().pointSizeF(), 16.0);
    QCOMPARE(combo.view()->font().pointSizeF(), 16.0);
}

void TestMaterialInputs::comboBoxAndDateRender()
{
    QtMaterialComboBox combo;
    combo.setEditable(false);
    combo.resize(200, 40);
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&combo), 60, 20), QColor("#263440"));

    QtMaterialDateTimeEdit edit;
    edit.resize(200, 40);
    // Sampled near the top edge, not at mid height, because the date text could cover a central
    // pixel.
    QCOMPARE(MaterialTest::pixel(MaterialTest::grab(&edit), 150, 8), QColor("#263440"));
}

void TestMaterialInputs::dateTimeEdit()
{
    QtMaterialDateTimeEdit edit;
    QVERIFY(edit.calendarPopup());
    QCOMPARE(edit.styleSheet(), QStringLiteral("QDateTimeEdit{background-color: #263440;border: 1px solid "
                                               "lightGray;height:30px;border-radius: 5px;color: white;}"));
    // Qt returns a calendar widget only when the calendar popup is on, so this depends on the
    // popup check above.
    QVERIFY(edit.calendarWidget());
    QVERIFY(edit.calendarWidget()->styleSheet().contains("color:#ABD265"));
    QCOMPARE(edit.font().pointSizeF(), 16.0);

    edit.setDisplayFormat("yyyy-MM-dd");
    edit.setDateTime(QDateTime(QDate(2024, 5, 6), QTime(0, 0)));
    QCOMPARE(edit.date(), QDate(2024, 5, 6));

    edit.setFontType(Material::FontCaption);
    QCOMPARE(edit.font().pointSizeF(), 12.0);
}

QTEST_MAIN(TestMaterialInputs)
#include "tst_material_inputs.moc"
