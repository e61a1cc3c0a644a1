#pragma once

class MainWindow;

// Gives the main window the project chooser and the network style chooser of the
// menu bar (ProjectSelectDlg, NetworkStyleDlg).
void installNetworkChoosers(MainWindow& window);
