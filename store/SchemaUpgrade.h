#pragma once

// Brings a project database marked below "3.07" to the current layout: rebuilds tbl_bms
// and tbl_water_manager, writes the lookup tables afresh and marks the file "3.07".
// Runs in one transaction and stops at the first failed statement; then nothing is changed.
// True when nothing had to be done or the upgrade was committed.
bool upgradeDatabase();
