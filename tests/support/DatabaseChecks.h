#pragma once

#include "store/DatabaseOpening.h"

// The file is a good project database (left open on gl_sqlite3db). A missing file is not created.
inline bool isLegalFormat(const QString& path)
{
    return checkDatabaseFile(path) == DatabaseFileState::Good;
}
