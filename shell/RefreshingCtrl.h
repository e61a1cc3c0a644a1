#pragma once

#include <QTimer>
#include <QWidget>

class ProgressIndicator;
class QtMaterialLabel;

// The refresh strip at the top of a polling page: unfolds, spins while the page refreshes,
// says "Refresh Successfully" and folds away. Remembers each key's last refresh in
// tbl_last_update.
class RefreshingCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit RefreshingCtrl(QWidget* parent);

    void startRefresh(QString key);

    // Test seams.
    QString statusText() const;
    QString lastUpdateText() const;
    ProgressIndicator* spinner() const { return m_spinner; }

    // Local date and time as the strip writes and shows it.
    static QString nowText();

public slots:
    void stopRefresh(bool delay = false);
    void loading();
    void delay();

private:
    QtMaterialLabel* m_status;
    QtMaterialLabel* m_lastUpdate;
    ProgressIndicator* m_spinner;
    int m_step = 0;
    QTimer m_loadingTimer;
    QTimer m_delayTimer;
};
