/*
 * Runs begin, commit and rollback on the shared gl_sqlite3db, with m_active recording whether a
 * rollback is still owed.
 */
#include "store/StoreTransaction.h"

#include "store/StoreGlobals.h"

StoreTransaction::StoreTransaction()
{
    m_active = gl_sqlite3db.execDML("begin transaction");
}

StoreTransaction::~StoreTransaction()
{
    rollback();
}

bool StoreTransaction::commit()
{
    if (!m_active)
        return false;
    if (gl_sqlite3db.execDML("commit transaction")) {
        m_active = false;
        return true;
    }
    // A failed commit can leave the transaction open, blocking the next begin.
    rollback();
    return false;
}

void StoreTransaction::rollback()
{
    if (!m_active)
        return;
    gl_sqlite3db.execDML("rollback transaction");
    m_active = false;
}
