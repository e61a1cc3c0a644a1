/*
 * Stacks a scrolling strip above a scrolling grid of category tiles and refits both whenever the
 * page is resized. The constructor has preInit create the grid and the tiles, still unplaced, and
 * fitColumns places them once the page layout is set. Later each resize runs fitStrip for the
 * height and fitColumns for the column count. m_columns remembers the last arrangement so that
 * tiles move only when it changes. Entering the page refreshes the strip alone.
 */
#include "PageHome.h"

#include <QGridLayout>
#include <QScrollBar>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/SteadyScrollArea.h"
#include "operate/ScrollCues.h"
#include "shell/HomeManagerItem.h"
#include "shell/SettingItem.h"
#include "shell/TileGrid.h"
#include "store/StoreGlobals.h"

namespace Ui {

// The page's empty form.
class PageHome
{
public:
    void setupUi(QDialog* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("PageHome"));
        page->resize(400, 300);
        page->setWindowTitle(QStringLiteral("Dialog"));
        QMetaObject::connectSlotsByName(page);
    }
};

} // namespace Ui

PageHome::PageHome(QString id, QString name, QWidget* parent) : MyDialog(id, name, parent), ui(new Ui::PageHome)
{
    ui->setupUi(this);

    m_strip = new HomeManagerItem(nullptr);
    // On a short screen the strip gives up height first and scrolls within its area.
    m_stripArea = new SteadyScrollArea(this);
    m_stripArea->setFrameShape(QFrame::NoFrame);
    m_stripArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stripArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_stripArea->setStyleSheet("QScrollArea{background:transparent;}");
    m_stripArea->viewport()->setAutoFillBackground(false);
    m_stripArea->setWidget(m_strip);
    m_stripArea->setWidgetResizable(true);
    m_stripArea->setFixedHeight(m_strip->height());

    auto* box = new QtMaterialGroupBox("", nullptr);
    box->setStyleSheet("QGroupBox{border:none;}");
    // preInit creates m_categories, so it has to run before the cues below read its vertical
    // spacing. With a spacing of 20, one scroll step is 192 + 20 = 212 pixels.
    box->setLayout(preInit());

    m_categoryArea = new QtMaterialCanvas(Qt::Vertical, this);
    m_categoryArea->setWidget(box);
    m_categoryArea->setWidgetResizable(true);
    // Arrows at the area's corners tell that more rows lie beyond, and scroll one row.
    m_categoryCues = new ScrollCues(m_categoryArea, Qt::Vertical, kTileSide + m_categories->verticalSpacing());

    auto* grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(m_stripArea, 0, 0);
    grid->addWidget(m_categoryArea, 1, 0);
    grid->setRowStretch(1, 1);
    setLayout(grid);
    // Must follow setLayout, because fitColumns subtracts the margins of the page's layout.
    fitColumns();

    connect(&gl_socket, &BroadcastSocket::signalsPageEnter, this, &PageHome::slotsPageEnter);
}

PageHome::~PageHome()
{
    delete ui;
}

// preInit pairs captions and pictures by index, so both lists need the same length and order. A
// caption without a picture would read past the end of the other list.
QStringList PageHome::categoryCaptions()
{
    return {tr("Lighting"),        tr("AC"),          tr("Floor Heat"),     tr("Security"),
            tr("Energy Meter"),    tr("Moods"),       tr("Weather Station"), tr("Health Sensor"),
            tr("Water Manager"),   tr("RUR")};
}

QStringList PageHome::categoryPictures()
{
    return {tr(":/myImages/png/edit_room/icon-room-lighting.png"),
            tr(":/myImages/png/edit_room/icon-room-ac.png"),
            tr(":/myImages/png/edit_room/icon-room-floorheat.png"),
            tr(":/myImages/png/edit_room/icon-room-security.png"),
            tr(":/myImages/png/edit_room/icon-room-energy.png"),
            tr(":/myImages/png/edit_room/icon-room-moods.png"),
            tr(":/myImages/png/edit_room/icon-room-weather.png"),
            tr(":/myImages/png/edit_room/icon-room-health-sensor.png"),
            tr(":/myImages/png/edit_room/icon-room-water.png"),
            tr(":/myImages/png/edit_room/icon-room-bms.png")};
}

QLayout* PageHome::preInit()
{
    // The tiles are placed by fitColumns() once the page around them exists.
    m_categories = new QGridLayout;
    m_categories->setVerticalSpacing(20);
    m_categories->setSizeConstraint(QLayout::SetNoConstraint);

    const QStringList captions = categoryCaptions();
    const QStringList pictures = categoryPictures();
    for (int i = 0; i < captions.size(); ++i)
        m_tiles.append(new SettingItem(captions.at(i), pictures.at(i), 128, 128, kTileSide, kTileSide, nullptr));
    // Zero differs from any column count of one or more, so the first fitColumns cannot take its
    // early return and does place the tiles.
    m_columns = 0;
    return m_categories;
}

// The strip is fitted from the page's height alone and the columns from its width alone, so
// neither result changes the other.
void PageHome::resizeEvent(QResizeEvent* event)
{
    MyDialog::resizeEvent(event);
    fitStrip();
    fitColumns();
}

void PageHome::fitStrip()
{
    // The category area keeps one full row of tiles (the rest scrolls); the strip takes what
    // is left, up to its whole height.
    QLayout* page = layout();
    QWidget* box = m_categoryArea->widget();
    // The height needed to show the first tile row whole: both top margins, the tile and 4 spare
    // pixels. With margins of 0 and 9 that is 9 + 192 + 4 = 205.
    const int oneRow = box->contentsMargins().top() + m_categories->contentsMargins().top() + kTileSide + 4;
    const int spacing = page ? page->spacing() : 0;
    const QMargins margins = page ? page->contentsMargins() : QMargins();
    // For a page 600 high with 9-pixel margins, a spacing of 20 and oneRow at 205, the strip may
    // take 600 - 18 - 20 - 205 = 357.
    const int free = height() - margins.top() - margins.bottom() - spacing - oneRow;
    // On a very low page free can be small or even negative; the lower bound of 80 then wins, and
    // the tile area gets less than a full row.
    m_stripArea->setFixedHeight(qBound(kMinStripHeight, free, m_strip->height()));
}

void PageHome::fitColumns()
{
    // Rows as wide as the screen are kept while they fit in the area; a narrower area (a
    // small screen less the page's margins) gets fewer columns rather than cut-off tiles.
    QLayout* page = layout();
    QWidget* box = m_categoryArea->widget();
    const QMargins pageMargins = page ? page->contentsMargins() : QMargins();
    // Room for the vertical scroll bar is subtracted whether or not it is showing, so its
    // appearance cannot change the column count.
    const int available = width() - pageMargins.left() - pageMargins.right() - box->contentsMargins().left()
                          - box->contentsMargins().right() - m_categories->contentsMargins().left()
                          - m_categories->contentsMargins().right()
                          - m_categoryArea->verticalScrollBar()->sizeHint().width();
    TileGrid geometry = tileGridFor(screen_cx, kTileSide);
    // A row of n tiles has n - 1 gaps: 5 columns with a spacing of 20 need 5 * 192 + 4 * 20 = 1040
    // pixels. If that exceeds the available width, the grid is worked out again from that width.
    if (geometry.columns * kTileSide + (geometry.columns - 1) * geometry.spacing > available)
        geometry = tileGridFor(available, kTileSide);
    // Both values must match, since the same number of columns can come with a different spacing.
    if (geometry.columns == m_columns && geometry.spacing == m_categories->horizontalSpacing())
        return;
    // removeWidget only detaches a tile from the layout; the tile itself survives and is placed
    // again below.
    for (QWidget* tile : qAsConst(m_tiles))
        m_categories->removeWidget(tile);
    m_columns = geometry.columns;
    m_categories->setHorizontalSpacing(geometry.spacing);
    placeTiles(m_categories, m_tiles, m_columns);
}

void PageHome::slotsPageEnter()
{
    if (isVisible())
        m_strip->updatelist();
}
