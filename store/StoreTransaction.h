#pragma once

// One transaction on gl_sqlite3db: begun by the constructor, rolled back by the
// destructor unless commit() succeeded.
class StoreTransaction
{
public:
    StoreTransaction();
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

private:
    bool m_active = false;
};
