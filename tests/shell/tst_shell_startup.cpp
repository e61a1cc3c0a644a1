// The start-up of the project: a damaged database is asked about (as on a project switch),
// a damaged or unreadable project list and an unusable program folder are reported with
// their place, and the program's own command-line option.

#include "ShellTestHome.h"

#include "link/BroadcastSocket.h"
#include "material/QtMaterialLabel.h"
#include "material/QtMaterialStyle.h"
#include "shell/MainWindow.h"
#include "shell/MenuBar.h"
#include "shell/OVUMessageBox.h"
#include "shell/Startup.h"
#include "store/DatabaseOpening.h"
#include "store/ProjectList.h"
#include "store/StoreGlobals.h"

#include <QFile>
#include <QPalette>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

namespace {

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers every message box that comes up, in order, and keeps their texts.
class BoxAnswers : public QObject
{
public:
    explicit BoxAnswers(QList<OVUMessageBox::Answer> answers)
        : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<OVUMessageBox*>(widget);
                if (!box || !box->isVisible() || m_seen.contains(box))
                    continue;
                m_seen.append(box);
                texts.append(box->textLabel()->text());
                const OVUMessageBox::Answer answer =
                    m_answers.isEmpty() ? OVUMessageBox::AnswerOk : m_answers.takeFirst();
                QTimer::singleShot(0, box, [box, answer] {
                    if (answer == OVUMessageBox::AnswerOk)
                        box->accept();
                    else
                        box->reject();
                });
            }
        });
        m_timer.start(5);
    }
    QStringList texts;

private:
    QTimer m_timer;
    QList<OVUMessageBox::Answer> m_answers;
    QList<QWidget*> m_seen;
};

} // namespace

class TestShellStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void damagedDatabaseAsked_data();
    void damagedDatabaseAsked();
    void damagedListReported();
    void unusableProgramFolderReported();
    void networkStyleOutOfRange();
    void simulatorOption();
    void toolTipsFollowTheLook();

private:
    QString app() const { return home->path() + "/app"; }
    QString database() const { return app() + "/database/"; }

    ShellTestHome* home = nullptr;
};

void TestShellStartup::init()
{
    home = new ShellTestHome();
    initConfig();
}

void TestShellStartup::cleanup()
{
    gl_sqlite3db.close();
    delete home;
    home = nullptr;
}

void TestShellStartup::damagedDatabaseAsked_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("Ok formats, the old file kept aside") << true;
    QTest::newRow("Cancel leaves the file and stops") << false;
}

void TestShellStartup::damagedDatabaseAsked()
{
    QFETCH(bool, accept);
    QVERIFY(openStartupProject());
    gl_sqlite3db.close();
    const QString db = database() + "Home/Home.db3";
    QVERIFY(writeAll(db, "not a database"));

    BoxAnswers boxes({accept ? OVUMessageBox::AnswerOk : OVUMessageBox::AnswerCancel});
    QCOMPARE(openStartupProject(), accept);
    QCOMPARE(boxes.texts, QStringList{"Illegally formatted databases,the database will be formatted!"});
    const QStringList aside = QDir(database() + "Home").entryList({"Home.db3.invalid-*"}, QDir::Files);
    if (accept) {
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readAll(database() + "Home/" + aside.first()), QByteArray("not a database"));
        QVERIFY(isLegalFormat(db));
    } else {
        QVERIFY(aside.isEmpty());
        QCOMPARE(readAll(db), QByteArray("not a database"));
    }
}

void TestShellStartup::damagedListReported()
{
    QVERIFY(openStartupProject());
    gl_sqlite3db.close();
    QVERIFY(writeAll(database() + "project.xml", "<general><project>"));
    BoxAnswers boxes({});
    QVERIFY(openStartupProject());
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.first().contains("project.xml.invalid-"));

    // The window shows the project's name even when the list cannot be read.
    gl_sqlite3db.close();
    QVERIFY(QFile::remove(database() + "project.xml"));
    QVERIFY(QDir().mkpath(database() + "project.xml"));
    BoxAnswers more({});
    QVERIFY(openStartupProject());
    QCOMPARE(more.texts.size(), 1);
    QVERIFY(more.texts.first().contains(QDir::toNativeSeparators(database() + "project.xml")));
    MainWindow window;
    QCOMPARE(window.getMenuBar()->projectNameLabel()->text(), QString("Home"));
}

void TestShellStartup::unusableProgramFolderReported()
{
    QVERIFY(writeAll(app() + "/database", "in the way"));
    BoxAnswers boxes({});
    QVERIFY(!openStartupProject());
    QVERIFY(!boxes.texts.isEmpty());
    QVERIFY(boxes.texts.first().contains(QDir::toNativeSeparators(app() + "/database")));
}

void TestShellStartup::networkStyleOutOfRange()
{
    QVERIFY(openStartupProject());
    QVERIFY(setProjectNode("Home", "network_type", "7"));
    gl_net_style = 5;
    MainWindow window;
    QCOMPARE(gl_net_style, 0);
}

void TestShellStartup::simulatorOption()
{
    readCommandLine({"rur"});
    QVERIFY(gl_socket.fixedPeer().isEmpty());
    readCommandLine({"rur", "--simulator"});
    QCOMPARE(gl_socket.fixedPeer(), QString("127.0.0.1"));
    QCOMPARE(gl_socket.udpTargetPort(), quint16(6000));
    QCOMPARE(gl_socket.relayPort(), quint16(6010));
    gl_socket.setFixedPeer(QString());
}

void TestShellStartup::toolTipsFollowTheLook()
{
    QtMaterialStyle::instance();
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(31, 41, 51));
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipText), QColor(Qt::white));
}

QTEST_MAIN(TestShellStartup)
#include "tst_shell_startup.moc"
