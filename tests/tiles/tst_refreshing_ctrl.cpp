/*
 * Takes a refresh strip through its life. startRefresh shows it 20 px high and stores the time
 * under a key in tbl_last_update; the strip then unfolds to 80 px and its spinner turns until
 * stopRefresh. Stopping with true leaves the success text up for a while before the strip hides,
 * whereas stopping without an argument, or through the global gl_socket with false, hides it at
 * once. The spinner is also tested alone, and beside the text at two widths.
 */
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include "TileTestDatabase.h"
#include "link/BroadcastSocket.h"
#include "shell/ProgressIndicator.h"
#include "shell/RefreshingCtrl.h"
#include "store/QueryHelpers.h"

class TestRefreshingCtrl : public QObject
{
    Q_OBJECT

private slots:
    void firstAndSecondRefreshOfAKey()
    {
        TileTestDatabase db({"tbl_last_update"});
        QWidget page;
        RefreshingCtrl strip(&page);
        page.show();
        // Showing the page also shows its children, so the strip is hidden by hand; otherwise the
        // visibility check after startRefresh would prove nothing.
        strip.hide();

        strip.startRefresh("all_lightings");
        QCOMPARE(strip.statusText(), QString("Start Refreshing..."));
        QVERIFY(strip.isVisible());
        // No events run between the start and this check, so the first 20 px come from
        // startRefresh itself and not from a later step.
        QCOMPARE(strip.height(), 20);
        QString stored;
        // The time is stored when the refresh starts, not when it succeeds.
        QVERIFY(getTextFromDb("select last_update_time from tbl_last_update where last_update_id=?",
                              {"all_lightings"}, "last_update_time", stored));

        // Unfolds in 20 px steps, then spins.
        QTRY_COMPARE(strip.height(), 80);
        QTRY_COMPARE(strip.statusText(), QString("Is Refreshing..."));
        QVERIFY(strip.spinner()->isAnimated());

        strip.stopRefresh(true);
        // Read before any event runs: the text is up at once, while hiding takes a moment and is
        // waited for below.
        QCOMPARE(strip.statusText(), QString("Refresh Successfully"));
        QVERIFY(!strip.spinner()->isAnimated());
        QTRY_VERIFY(strip.isHidden());

        // The second refresh shows the time the first one stored, and keeps one row.
        gl_sqlite3db.execDML("update tbl_last_update set last_update_time=? where last_update_id=?",
                             {"Mon Jan 1 10:00:00 2024", "all_lightings"});
        strip.startRefresh("all_lightings");
        // The label must show the text put into the row above, so it has to be read before this
        // start stores its own time.
        QCOMPARE(strip.lastUpdateText(), QString("Last Update:Mon Jan 1 10:00:00 2024"));
        // Still one row: the second start with the same key updates it instead of inserting
        // another.
        QCOMPARE(getValueFromDb("select count(*) as n from tbl_last_update", "n"), 1);
        strip.stopRefresh();
        QVERIFY(strip.isHidden());
    }

    void earlySuccessJumpsToFullHeight()
    {
        TileTestDatabase db({"tbl_last_update"});
        QWidget page;
        RefreshingCtrl strip(&page);
        page.show();
        strip.hide();
        strip.startRefresh("1_lighting");
        // Catches the strip at its second step. The polling has to see 40 px before the next step,
        // so a much faster unfolding would make this wait miss it.
        QTRY_COMPARE(strip.height(), 40);
        strip.stopRefresh(true);
        // The remaining steps are skipped within the call, and none may follow that would bring
        // back the refreshing text.
        QCOMPARE(strip.height(), 80);
        QCOMPARE(strip.statusText(), QString("Refresh Successfully"));
        QVERIFY(!strip.spinner()->isAnimated());
        QTRY_VERIFY(strip.isHidden());
    }

    void pageChangeHidesEveryStrip()
    {
        TileTestDatabase db({"tbl_last_update"});
        QWidget page;
        RefreshingCtrl strip(&page);
        page.show();
        strip.hide();
        strip.startRefresh("all_bms");
        QVERIFY(strip.isVisible());
        emit gl_socket.signalsStopRefresh(false);
        QVERIFY(strip.isHidden());

        // A hidden strip stays hidden on success.
        strip.stopRefresh(true);
        QVERIFY(strip.isHidden());
    }

    void spinnerGeometry()
    {
        ProgressIndicator spinner(nullptr);
        QCOMPARE(spinner.size(), QSize(32, 32));
        QVERIFY(!spinner.isAnimated());
        spinner.startAnimation();
        QVERIFY(spinner.isAnimated());
        // The spinner is never shown here, so its angle has to advance without being painted.
        QTRY_VERIFY(spinner.angle() != 0);
        spinner.stopAnimation();
        QVERIFY(!spinner.isAnimated());
    }

    // On a full-HD page and on a 1024-pixel panel the turning spinner stays clear of the text.
    void spinnerBesideTheText_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1920") << 1920;
        QTest::newRow("1024") << 1024;
    }
    void spinnerBesideTheText()
    {
        QFETCH(int, width);
        TileTestDatabase db({"tbl_last_update"});
        QWidget page;
        page.resize(width, 400);
        RefreshingCtrl strip(&page);
        // The page has no layout that would stretch the strip, so its width is set by hand.
        strip.setFixedWidth(width);
        page.show();
        strip.hide();
        strip.startRefresh("all_lightings");
        QTRY_COMPARE(strip.statusText(), QString("Is Refreshing..."));
        QVERIFY(strip.spinner()->isAnimated());
        QVERIFY(strip.spinner()->isVisible());
        // The status label is taken to be the first QLabel child; the text check below fails if
        // another label is created before it.
        auto* status = strip.findChildren<QLabel*>().value(0);
        QVERIFY(status);
        QCOMPARE(status->text(), QString("Is Refreshing..."));
        // Lets pending layout requests finish, as the rectangles below are read only once.
        QCoreApplication::processEvents();
        const QRect text(status->mapTo(&strip, QPoint(0, 0)), status->size());
        const QRect spinner = strip.spinner()->geometry();
        QVERIFY2(!text.intersects(spinner), qPrintable(QString("text %1,%2 %3x%4 spinner %5,%6")
                                                            .arg(text.x()).arg(text.y()).arg(text.width())
                                                            .arg(text.height()).arg(spinner.x()).arg(spinner.y())));
        // Both inside the strip, side by side on one row.
        QVERIFY(strip.rect().contains(text));
        QVERIFY(strip.rect().contains(spinner));
        // The spinner has to be on the left. The next check only asks that their heights overlap,
        // so the two may differ in height or be off centre.
        QVERIFY(spinner.right() < text.left());
        QVERIFY(spinner.bottom() >= text.top() && spinner.top() <= text.bottom());
        strip.stopRefresh();
    }
};

QTEST_MAIN(TestRefreshingCtrl)
#include "tst_refreshing_ctrl.moc"
