/*
 * Builds a page of three blocks: maker details on the left, vendor contact fields at the upper
 * right and version numbers at the lower right. The vendor's name and phone are read from the
 * configuration at construction, and both are written back when either field finishes editing.
 * Painting adds the lines between the blocks and a round badge, neither of which the layouts know
 * about.
 */
#include "settings/PageSettingAbout.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialLineEdit.h"
#include "operate/PageForm.h"
#include "store/QueryHelpers.h"
#include "store/SettingsStore.h"

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QtMaterialLabel* centredLabel(const QString& text, QWidget* parent)
{
    QtMaterialLabel* label = new QtMaterialLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QGridLayout* spacedGrid()
{
    QGridLayout* grid = new QGridLayout;
    grid->setSpacing(20);
    return grid;
}

} // namespace

PageSettingAbout::PageSettingAbout(QString id, QString name, QWidget* parent)
    : MyDialog(id, name, parent), ui(new PageForm("PageSettingAbout"))
{
    ui->setupUi(this);

    // The maker.
    QtMaterialLabel* logo = new QtMaterialLabel(this);
    logo->setPixmap(QPixmap(tr(":/myImages/png/OVU Logo.png")));
    QtMaterialLabel* statement = centredLabel(
        tr("RUR is free of charge. It is made and maintained by OVU. How OVU handles your data is "
           "described in the OVU privacy statement on its web site."),
        this);
    statement->setWordWrap(true);
    QtMaterialLabel* link = centredLabel(
        tr("<a style=\"color:#FF0000;\" href=\"https://www.ovucontrol.com\">www.ovucontrol.com</a>"), this);
    // Rich text renders the anchor, browser interaction makes it clickable, and
    // setOpenExternalLinks has Qt open the address itself instead of emitting linkActivated.
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link->setOpenExternalLinks(true);
    QtMaterialLabel* rights = centredLabel(tr("Copyright OVU. All rights reserved."), this);

    QGridLayout* maker = spacedGrid();
    maker->addWidget(logo, 0, 0, Qt::AlignCenter);
    maker->addWidget(statement, 1, 0, Qt::AlignCenter);
    maker->addWidget(link, 2, 0, Qt::AlignCenter);
    maker->addWidget(rights, 3, 0, Qt::AlignCenter);
    for (int row = 0; row < 4; ++row)
        maker->setRowStretch(row, 1);

    // The vendor or agent who looks after the installation.
    QString vendorName;
    QString vendorPhone;
    getConfig("about", "about_name", vendorName);
    getConfig("about", "about_phone", vendorPhone);
    lineEditName = new QtMaterialLineEdit(vendorName, this);
    lineEditPhone = new QtMaterialLineEdit(vendorPhone, this);

    QGridLayout* vendor = spacedGrid();
    vendor->addWidget(centredLabel(tr("Vendor/Agent Information"), this), 0, 0, Qt::AlignCenter);
    vendor->addWidget(new QtMaterialLabel(tr("Name"), this), 1, 1);
    vendor->addWidget(lineEditName, 2, 1);
    vendor->addWidget(new QtMaterialLabel(tr("Phone"), this), 3, 1);
    vendor->addWidget(lineEditPhone, 4, 1);
    // The fields sit in column 1 and only the heading in column 0, so equal stretches keep the
    // fields in the right half, clear of the painted badge. The empty row 5 takes the spare
    // height.
    vendor->setColumnStretch(0, 1);
    vendor->setColumnStretch(1, 1);
    vendor->setRowStretch(5, 1);

    // Versions.
    QString databaseVersion;
    getTextFromDb("select version from tbl_version", "version", databaseVersion);
    // Two decimals are forced, so 1.5 would show as V1.50; the database version is shown as
    // stored.
    QtMaterialLabel* softwareText = centredLabel(QString::asprintf("V%.2f", kSoftwareVersion), this);
    softwareText->setFontType(Material::FontH5);
    QtMaterialLabel* databaseText = centredLabel(QString("V%1").arg(databaseVersion), this);
    databaseText->setFontType(Material::FontH5);
    QtMaterialLabel* softwareCaption = centredLabel(tr("Software Version"), this);
    softwareCaption->setColor(QColor(255, 0, 0));
    QtMaterialLabel* databaseCaption = centredLabel(tr("Database Version"), this);
    databaseCaption->setColor(QColor(255, 0, 0));

    QGridLayout* software = spacedGrid();
    software->addWidget(centredLabel(tr("Software Information"), this), 0, 0, Qt::AlignCenter);
    software->addWidget(softwareText, 1, 0, Qt::AlignCenter);
    software->addWidget(databaseText, 1, 1, Qt::AlignCenter);
    software->addWidget(softwareCaption, 2, 0, Qt::AlignCenter);
    software->addWidget(databaseCaption, 2, 1, Qt::AlignCenter);
    software->setRowStretch(3, 1);

    QVBoxLayout* right = new QVBoxLayout;
    right->setSpacing(20);
    right->addLayout(vendor, 1);
    right->addLayout(software, 1);

    QGridLayout* page = new QGridLayout(this);
    page->setSpacing(20);
    page->addLayout(maker, 0, 0);
    page->addLayout(right, 0, 1);
    page->setColumnStretch(0, 1);
    page->setColumnStretch(1, 1);
    page->setRowStretch(0, 1);

    // QLineEdit emits this on Return or loss of focus, so edits are saved without a button.
    connect(lineEditName, &QLineEdit::editingFinished, this, &PageSettingAbout::editingFinished);
    connect(lineEditPhone, &QLineEdit::editingFinished, this, &PageSettingAbout::editingFinished);
}

PageSettingAbout::~PageSettingAbout()
{
    delete ui;
}

void PageSettingAbout::editingFinished()
{
    // Both results are taken before the test, so a failed name does not keep the phone from being
    // saved, as a short-circuit would.
    const bool nameSaved = setConfig("about", "about_name", lineEditName->text());
    const bool phoneSaved = setConfig("about", "about_phone", lineEditPhone->text());
    if (!nameSaved || !phoneSaved)
        emit gl_socket.signalsInformation(tr("Failed to save the settings!"));
}

void PageSettingAbout::pushButtonCheckForUpdate_clicked()
{
}

void PageSettingAbout::paintEvent(QPaintEvent* event)
{
    {
        const int w = width();
        const int h = height();
        // The inner block destroys this painter before MyDialog::paintEvent runs, since a widget
        // can have only one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::lightGray));
        // The last pixel row is h - 1, so ending at h - 21 leaves the same margin of 20 as at the
        // top.
        painter.drawLine(w / 2, 20, w / 2, h - 21);
        painter.drawLine(w / 2 + 20, h / 2, w - 21, h / 2);

        // The badge is centred in the left half of the upper right block. At 1200 x 800, d is
        // min(150, 200) = 150, x is 600 + (300 - 150) / 2 = 675 and y is (400 - 150) / 2 = 125.
        const int d = qMin(w / 8, h / 4);
        const int x = w / 2 + (w / 4 - d) / 2;
        const int y = (h / 2 - d) / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(31, 41, 51));
        painter.drawEllipse(x, y, d, d);
        // The picture is inset by 40 on each side, so a diameter of 80 or less leaves no room for
        // it; 150 leaves 70 x 70.
        if (d > 80) {
            const QPixmap company(tr(":/myImages/png/icon-about-company.png"));
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(QRect(x + 40, y + 40, d - 80, d - 80), company);
        }
    }
    MyDialog::paintEvent(event);
}
