/*
 * Takes a strip through unfolding, spinning, a closing message and hiding, with two 100 ms timers.
 * startRefresh shows and rewrites the key's stored time and makes the first loading step;
 * m_loadingTimer repeats that step until the spinner starts. The stop signal of gl_socket ends the
 * run in stopRefresh, which hides the strip at once or leaves it to delay. Both phases count in
 * m_step, so startRefresh and stopRefresh halt both timers and zero it first.
 */
#include "RefreshingCtrl.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>

#include "link/BroadcastSocket.h"
#include "material/QtMaterialLabel.h"
#include "shell/ProgressIndicator.h"
#include "store/QueryHelpers.h"
#include "store/StoreGlobals.h"

QString RefreshingCtrl::nowText()
{
    return QDateTime::currentDateTime().toTimeSpec(Qt::LocalTime).toString(Qt::TextDate);
}

RefreshingCtrl::RefreshingCtrl(QWidget* parent) : QWidget(parent)
{
    m_status = new QtMaterialLabel(tr("Is Refreshing..."), nullptr);
    m_lastUpdate = new QtMaterialLabel(QString("Last Update:%1").arg(nowText()), nullptr);
    m_spinner = new ProgressIndicator(this);
    m_spinner->setColor(Qt::green);

    // The spinner turns beside the status text, not over it.
    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->addStretch(1);
    statusRow->addWidget(m_spinner, 0, Qt::AlignVCenter);
    statusRow->addWidget(m_status, 0, Qt::AlignVCenter);
    statusRow->addStretch(1);

    auto* grid = new QGridLayout;
    grid->addLayout(statusRow, 0, 0);
    grid->addWidget(m_lastUpdate, 1, 0, Qt::AlignCenter);
    grid->setRowStretch(2, 1);
    setLayout(grid);
    setFixedHeight(80);

    connect(&gl_socket, &BroadcastSocket::signalsStopRefresh, this, &RefreshingCtrl::stopRefresh);
    connect(&m_loadingTimer, &QTimer::timeout, this, &RefreshingCtrl::loading);
    connect(&m_delayTimer, &QTimer::timeout, this, &RefreshingCtrl::delay);
}

QString RefreshingCtrl::statusText() const
{
    return m_status->text();
}

QString RefreshingCtrl::lastUpdateText() const
{
    return m_lastUpdate->text();
}

void RefreshingCtrl::startRefresh(QString key)
{
    m_step = 0;
    m_loadingTimer.stop();
    m_delayTimer.stop();

    // Starts as the present time, which is what a key without a record shows.
    QString last = nowText();
    const QString sql = "select last_update_time from tbl_last_update where last_update_id=?";
    if (isRecordExist(sql, {key}))
        getTextFromDb(sql, {key}, "last_update_time", last);
    m_lastUpdate->setText(QString("Last Update:%1").arg(last));
    m_status->setText(tr("Start Refreshing..."));
    loading();

    // Written only after the old time was read for display; what is kept is the moment a refresh
    // starts, not when it ends.
    const QString now = nowText();
    if (isRecordExist("select id from tbl_last_update where last_update_id=?", {key}))
        gl_sqlite3db.execDML("update tbl_last_update set last_update_time=? where last_update_id=?", {now, key});
    else
        gl_sqlite3db.execDML("insert into tbl_last_update(last_update_id,last_update_time) values(?,?)",
                             {key, now});
}

void RefreshingCtrl::loading()
{
    // From hidden, the direct call gives height 20 and the ticks 40, 60 and 80; the next tick
    // finds m_step at 4 and starts the spinner.
    if (m_step <= 3) {
        setFixedHeight(m_step * 20 + 20);
        ++m_step;
        if (isHidden()) {
            show();
            m_loadingTimer.start(100);
        }
    } else {
        m_loadingTimer.stop();
        m_step = 0;
        m_status->setText(tr("Is Refreshing..."));
        m_spinner->startAnimation();
    }
}

void RefreshingCtrl::stopRefresh(bool delay)
{
    m_step = 0;
    m_loadingTimer.stop();
    m_delayTimer.stop();
    m_spinner->stopAnimation();
    if (!delay) {
        hide();
        return;
    }
    // A stop can come in the middle of unfolding, so the strip is brought to full height for the
    // message.
    if (height() <= 79)
        setFixedHeight(80);
    m_status->setText(tr("Refresh Successfully"));
    m_delayTimer.start(100);
}

void RefreshingCtrl::delay()
{
    // Three ticks raise m_step from 0 to 3 and the fourth hides the strip, about 400 ms after the
    // message appeared.
    if (m_step > 2) {
        m_delayTimer.stop();
        m_step = 0;
        hide();
    } else {
        ++m_step;
    }
}
