#pragma once

#include <QPointer>

class UnlockDlg;

// Asks for the lock password when a locked input is pressed, one dialog at a time.
class UnlockOnPress
{
public:
    enum Outcome { AlreadyAsking, Unlocked, StillLocked };

    // Runs the unlock dialog. While it is open (only a press that bypasses its modality can
    // get here then), gives it the keyboard again and returns AlreadyAsking.
    Outcome ask();

private:
    QPointer<UnlockDlg> m_open;
};
