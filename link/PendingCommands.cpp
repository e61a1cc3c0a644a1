#include "link/PendingCommands.h"

#include "link/BroadcastSocket.h"

PendingCommands& PendingCommands::instance()
{
    static PendingCommands commands;
    return commands;
}

PendingCommands::PendingCommands()
{
    QObject::connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, &gl_socket, [] { instance().clear(); },
                     Qt::DirectConnection);
}

QList<PendingCommands::End> PendingCommands::takeHolders(const QVector<CommandTarget>& targets, const void* except)
{
    QList<End> ends;
    for (int i = m_holders.size() - 1; i >= 0; --i) {
        const Holder& h = m_holders.at(i);
        if (h.owner == except)
            continue;
        bool shared = false;
        for (const CommandTarget& t : targets)
            shared = shared || h.targets.contains(t);
        if (!shared)
            continue;
        ends.prepend(h.end);
        m_holders.removeAt(i);
    }
    return ends;
}

void PendingCommands::claim(const void* owner, const QVector<CommandTarget>& targets, End end)
{
    release(owner);
    for (const CommandTarget& t : targets)
        ++m_claims[t.key()];
    // The ends run after the list is settled: an end may release or claim in turn.
    const QList<End> ends = takeHolders(targets, owner);
    if (!targets.isEmpty())
        m_holders.append(Holder{owner, targets, std::move(end)});
    for (const End& e : ends)
        if (e)
            e();
}

void PendingCommands::supersede(const QVector<CommandTarget>& targets)
{
    const QList<End> ends = takeHolders(targets, nullptr);
    for (const End& e : ends)
        if (e)
            e();
}

void PendingCommands::release(const void* owner)
{
    for (int i = m_holders.size() - 1; i >= 0; --i)
        if (m_holders.at(i).owner == owner)
            m_holders.removeAt(i);
}

void PendingCommands::clear()
{
    m_holders.clear();
}
