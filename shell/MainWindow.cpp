/*
 * Builds the full-screen window and steers it by the signals of the shared gl_socket object. Pages
 * are made on demand, kept in one list and stacked between menu bar and message bar. A page change
 * creates the page if needed, tells the old one it is left, shows the new one and then announces
 * that it is entered. The constructor connects the slots before preInit() emits the first signals,
 * which also open the link and start the login. Closing lets the open page store its data before
 * the timers and the link stop.
 */
#include "shell/MainWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialCanvas.h"
#include "material/QtMaterialGroupBox.h"
#include "material/QtMaterialSnackbar.h"
#include "shell/MenuBar.h"
#include "shell/MyDialog.h"
#include "shell/OVUMessageBox.h"
#include "shell/PageFactory.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QMenuBar>
#include <QStringList>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cstring>

namespace Ui {

// The window's form: an empty menu bar and status bar around a plain central widget.
class MainWindow
{
public:
    // The window owns these widgets as their parent, so deleting the form frees only this holder
    // of pointers.
    QWidget* centralwidget = nullptr;
    QMenuBar* menubar = nullptr;
    QStatusBar* statusbar = nullptr;

    void setupUi(QMainWindow* window)
    {
        if (window->objectName().isEmpty())
            window->setObjectName(QStringLiteral("MainWindow"));
        window->resize(800, 600);
        centralwidget = new QWidget(window);
        centralwidget->setObjectName(QStringLiteral("centralwidget"));
        window->setCentralWidget(centralwidget);
        menubar = new QMenuBar(window);
        menubar->setObjectName(QStringLiteral("menubar"));
        window->setMenuBar(menubar);
        statusbar = new QStatusBar(window);
        statusbar->setObjectName(QStringLiteral("statusbar"));
        window->setStatusBar(statusbar);
        window->setWindowTitle(QStringLiteral("MainWindow"));
        QMetaObject::connectSlotsByName(window);
    }
};

} // namespace Ui

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , snackbar(new QtMaterialSnackbar(nullptr))
    , connectCount(0)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    snackbar->setParent(this);

    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor(38, 52, 64));
    setPalette(pal);

    menuBar = new MenuBar(nullptr);
    connect(menuBar, &MenuBar::signalsProjectSetting, this, &MainWindow::slotsProjectSetting);
    connect(menuBar, &MenuBar::signalsNetworkSetting, this, &MainWindow::slotsNetworkSetting);

    pageBox = new QtMaterialGroupBox("", nullptr);
    pageBox->setStyleSheet("QGroupBox{border:none;}");

    QtMaterialCanvas* canvas = new QtMaterialCanvas(this);
    canvas->setWidget(pageBox);
    canvas->setWidgetResizable(true);

    messageBar = createMessageBar();

    QGridLayout* layout = new QGridLayout();
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(menuBar, 0, 0);
    layout->addWidget(canvas, 1, 0);
    layout->addWidget(messageBar, 2, 0);
    layout->setRowStretch(1, 1);
    // Gives the parentless menu bar and message bar their owner: the layout's widgets become
    // children of the central widget.
    ui->centralwidget->setLayout(layout);

    // These connections have to stand before preInit() at the end of the constructor: it emits
    // signalsNetworkOpen, and without a connected slot the login would not start.
    connect(&connectTimer, &QTimer::timeout, this, &MainWindow::slotsConnectNetwork);
    connect(&switchTimer, &QTimer::timeout, this, &MainWindow::slotsUniversalSwitch);
    connect(&gl_socket, &BroadcastSocket::signalsInformation, this, &MainWindow::slotsInformation);
    connect(&gl_socket, &BroadcastSocket::dataIsComming, this, &MainWindow::dataIsComming);
    connect(&gl_socket, &BroadcastSocket::signalsClosed, this, &MainWindow::close);
    connect(&gl_socket, &BroadcastSocket::signalsPageIdChanged, this, &MainWindow::slotsPageIdChanged);
    connect(&gl_socket, &BroadcastSocket::signalsNetworkOpen, this, &MainWindow::slotsNetworkOpen);
    connect(&gl_socket, &BroadcastSocket::signalsNetworkConnectState, this, &MainWindow::slotsNetworkConnectState);
    connect(&gl_socket, &BroadcastSocket::signalsProjectStateChanged, this, &MainWindow::dropPendingMessages);

    // Cover the screen even where no window manager honours the full-screen state
    // (a kiosk display without one).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();
    setWindowTitle(tr("RUR"));
    // Runs after the window is shown, because slotsInformation() drops notices while the window is
    // not visible, and opening the link may give some.
    preInit();
}

MainWindow::~MainWindow()
{
    delete ui;
    pages.clear();
}

QWidget* MainWindow::createMessageBar()
{
    if (messageBarFactory)
        return messageBarFactory(nullptr);
    QWidget* placeholder = new QWidget(nullptr);
    placeholder->setObjectName(QStringLiteral("messageBar"));
    placeholder->setFixedHeight(200);
    return placeholder;
}

void MainWindow::preInit()
{
    preCreate(tr("Home"), tr("Home"));
    for (MyDialog* page : qAsConst(pages))
        page->setVisible(page->getId() == tr("Home"));
    emit gl_socket.signalsPageCurrent(tr("Home"), tr("Home"), "", "");

    QString projectName;
    if (!getCurrentProject(projectName) || !isValidProjectName(projectName))
        projectName = currentProjectName();
    // The style has to be known before signalsNetworkOpen is emitted below, since the link is
    // opened in it.
    gl_net_style = projectNetworkStyle(projectName);

    emit gl_socket.signalsProjectStateChanged(projectName);
    emit gl_socket.signalsNetworkStateChanged(false);
    emit gl_socket.signalsNetworkOpen();

    switchTimer.start(1000);
}

MyDialog* MainWindow::findPage(const QString& id) const
{
    for (MyDialog* page : pages) {
        if (page->getId() == id)
            return page;
    }
    return nullptr;
}

// Keeps one page per id: a known id only gets its new name. An id the factory does not know leaves
// the list unchanged, so callers check with findPage() afterwards.
void MainWindow::preCreate(QString id, QString name)
{
    if (MyDialog* page = findPage(id)) {
        page->setName(name);
        return;
    }

    MyDialog* page = PageFactory::create(id, name, nullptr);
    if (!page) {
        qDebug() << "unknown page id:" << id;
        return;
    }
    pages.append(page);

    // The first page creates the layout and later pages join it. The cast below relies on the box
    // having the QVBoxLayout made here; another kind of layout on it would break this.
    QLayout* layout = pageBox->layout();
    if (!layout) {
        layout = new QVBoxLayout();
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    static_cast<QVBoxLayout*>(layout)->addWidget(page, 0);
    pageBox->setLayout(layout);
}

void MainWindow::slotsPageIdChanged(QString id, QString name, QString prm1, QString prm2)
{
    preCreate(id, name);
    if (!findPage(id))
        return; // an unknown page id changes nothing
    emit gl_socket.signalsPageCurrent(id, name, prm1, prm2);

    const bool home = id == tr("Home");
    menuBar->setHomePage(home);
    messageBar->setVisible(home);

    // Has to run before the loop below hides the old page, as it picks its pages by isVisible().
    // Choosing the page already open sends no leave signal but does send signalsPageEnter again.
    leaveVisiblePages(id);
    for (MyDialog* page : qAsConst(pages))
        page->setVisible(page->getId() == id);

    emit gl_socket.signalsStopRefresh(false);
    emit gl_socket.signalsPageEnter(prm1, prm2);
}

// With the default empty argument no page is spared, which closeEvent() uses to let the open page
// store its data.
void MainWindow::leaveVisiblePages(const QString& staying)
{
    for (MyDialog* page : qAsConst(pages)) {
        if (page->isVisible() && page->getId() != staying)
            emit gl_socket.signalsPageLeave(page->getId());
    }
}

void MainWindow::slotsInformation(QString info)
{
    if (isVisible())
        snackbar->addMessage(info);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The open page keeps what it holds, as when it is left. The notices given meanwhile
    // (whatever they say) are shown before the window goes, since the snack bar goes with it.
    QStringList notices;
    // The lambda refers to the local list, so the connection must be cut before this function
    // ends. It is cut even before the box opens, whose event loop may bring more notices.
    const QMetaObject::Connection told =
        connect(&gl_socket, &BroadcastSocket::signalsInformation, this, [&notices](QString info) { notices << info; });
    leaveVisiblePages();
    disconnect(told);
    if (!notices.isEmpty()) {
        OVUMessageBox box(notices.join('\n'), 500, 160, ovuMessageBoxOk, nullptr);
        box.exec();
    }

    connectTimer.stop();
    switchTimer.stop();
    // Leave the relay connection and the bus port cleanly.
    gl_socket.closeSocket();
    QMainWindow::closeEvent(event);
    // Windows of their own (the alarm pop-up) would keep the program running without its window.
    if (event->isAccepted()) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget != this && widget->isWindow() && !widget->parentWidget() && widget->isVisible())
                widget->close();
        }
    }
}

void MainWindow::dataIsComming(quint8* recvBuff, qlonglong recvLength)
{
    // Accepts 1 to 8192 bytes, the size of the local buffer; anything longer is dropped whole and
    // not cut.
    if (!recvBuff || recvLength <= 0 || recvLength > 8192)
        return;
    quint8 buffer[8192];
    // The rest of the buffer stays zero, so a check reading past a 20-byte frame finds zeros and
    // not leftovers.
    std::memset(buffer, 0, sizeof(buffer));
    std::memcpy(buffer, recvBuff, static_cast<size_t>(recvLength));
    // The 0xAAAA check goes first, and a frame that passes it is never tried as a login reply; one
    // that fails both is ignored.
    if (gl_socket.checkRecvBuff_0xAAAA(buffer, recvLength))
        handleUniversalSwitch(buffer, recvLength);
    else if (gl_socket.checkRecvBuff_0xCCCC(buffer, recvLength))
        handleLoginReply(buffer, recvLength);
}

