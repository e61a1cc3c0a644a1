#include "link/PendingCommands.h"

#include "link/BroadcastSocket.h"

namespace
{
// A device confirms a frame within milliseconds; a relay or a busy gateway may hold it for a
// while, but not past the next repetitions a tick (1000 ms) apart. Two and a half ticks cover
// such a reply; a value other than the running command's that comes later is the device's own.
int g_lateWindowMs = 2500;
std::function<qint64()> g_clock;
} // namespace

PendingCommands& PendingCommands::instance()
{
    static PendingCommands commands;
    return commands;
}

PendingCommands::PendingCommands()
{
    m_clock.start();
    QObject::connect(&gl_socket, &BroadcastSocket::signalsProjectClosing, &gl_socket, [] { instance().clear(); },
                     Qt::DirectConnection);
}

void PendingCommands::setLateWindow(int ms) { g_lateWindowMs = ms >= 0 ? ms : 2500; }
int PendingCommands::lateWindow() { return g_lateWindowMs; }
void PendingCommands::setClock(std::function<qint64()> now) { g_clock = std::move(now); }

qint64 PendingCommands::now() const
{
    return g_clock ? g_clock() : m_clock.elapsed();
}

void PendingCommands::remember(const CommandPart& part)
{
    // The list holds only what the window still covers, however few answers come.
    forgetExpired();
    m_ended.append(Ended{part.target.key(), part.value, now()});
}

void PendingCommands::rememberEnded(const Holder& holder, const QVector<CommandTarget>& targets)
{
    if (!holder.sent)
        return;
    for (const CommandPart& p : holder.parts)
        if (targets.contains(p.target) && !p.answered)
            remember(p);
}

void PendingCommands::forgetExpired()
{
    const qint64 at = now();
    while (!m_ended.isEmpty() && at - m_ended.first().at >= g_lateWindowMs)
        m_ended.removeFirst();
    // A frame's answer comes within a window or, late, within another.
    for (int i = m_unconfirmed.size() - 1; i >= 0; --i)
        if (at - m_unconfirmed.at(i).at >= 2 * qint64(g_lateWindowMs))
            m_unconfirmed.removeAt(i);
}

void PendingCommands::rememberUnconfirmed(const CommandPart& part, qint64 sentAt)
{
    forgetExpired();
    m_unconfirmed.append(Ended{part.target.key(), part.value, sentAt});
}

void PendingCommands::forgetUnconfirmed(const QVector<CommandTarget>& targets)
{
    for (int i = m_unconfirmed.size() - 1; i >= 0; --i)
        for (const CommandTarget& t : targets)
            if (m_unconfirmed.at(i).key == t.key()) {
                m_unconfirmed.removeAt(i);
                break;
            }
}

QList<std::function<void()>> PendingCommands::takeTargets(const QVector<CommandTarget>& targets, const void* except)
{
    QList<std::function<void()>> ends;
    for (int i = m_holders.size() - 1; i >= 0; --i) {
        Holder& h = m_holders[i];
        if (h.owner == except)
            continue;
        QVector<CommandTarget> taken;
        for (const CommandPart& p : qAsConst(h.parts))
            if (targets.contains(p.target))
                taken.append(p.target);
        if (taken.isEmpty())
            continue;
        rememberEnded(h, taken);
        const bool whole = h.endsWhole || taken.size() == h.parts.size();
        const PartsEnd end = h.end;
        if (whole) {
            m_holders.removeAt(i);
        } else {
            for (int k = h.parts.size() - 1; k >= 0; --k)
                if (taken.contains(h.parts.at(k).target))
                    h.parts.removeAt(k);
        }
        if (end)
            ends.prepend([end, taken, whole] { end(taken, whole); });
    }
    return ends;
}

void PendingCommands::add(const void* owner, const QVector<CommandPart>& parts, PartsEnd end, bool endsWhole)
{
    // The owner's own earlier command ends here too; what it sent may still be answered, unless
    // the new command sets the same value there, which then counts as sent.
    bool sent = false;
    qint64 sentAt = 0;
    for (int i = m_holders.size() - 1; i >= 0; --i) {
        if (m_holders.at(i).owner != owner)
            continue;
        const Holder old = m_holders.takeAt(i);
        QVector<CommandTarget> changed;
        for (const CommandPart& p : old.parts) {
            bool kept = false;
            for (const CommandPart& n : parts)
                kept = kept || (n.target == p.target && n.value == p.value);
            if (!kept)
                changed.append(p.target);
        }
        rememberEnded(old, changed);
        if (old.sent && changed.size() < old.parts.size()) {
            sent = true;
            sentAt = old.sentAt;
        }
    }
    QVector<CommandTarget> targets;
    for (const CommandPart& p : parts) {
        ++m_claims[p.target.key()];
        targets.append(p.target);
    }
    forgetUnconfirmed(targets);
    // The ends run after the list is settled: an end may release or claim in turn.
    const QList<std::function<void()>> ends = takeTargets(targets, owner);
    if (!parts.isEmpty())
        m_holders.append(Holder{owner, parts, std::move(end), sent, endsWhole, sentAt});
    for (const auto& e : ends)
        e();
}

void PendingCommands::claim(const void* owner, const QVector<CommandTarget>& targets, End end)
{
    QVector<CommandPart> parts;
    for (const CommandTarget& t : targets)
        parts.append(CommandPart{t, 0});
    PartsEnd partsEnd;
    if (end)
        partsEnd = [end](const QVector<CommandTarget>&, bool) { end(); };
    add(owner, parts, std::move(partsEnd), true);
}

void PendingCommands::claim(const void* owner, const QVector<CommandPart>& parts, PartsEnd end)
{
    add(owner, parts, std::move(end), false);
}

void PendingCommands::markSent(const void* owner)
{
    for (Holder& h : m_holders)
        if (h.owner == owner) {
            h.sent = true;
            h.sentAt = now();
        }
}

void PendingCommands::supersede(const QVector<CommandTarget>& targets)
{
    forgetUnconfirmed(targets);
    const QList<std::function<void()>> ends = takeTargets(targets, nullptr);
    for (const auto& e : ends)
        e();
}

void PendingCommands::supersede(const CommandPart& part)
{
    forgetUnconfirmed({part.target});
    const QList<std::function<void()>> ends = takeTargets({part.target}, nullptr);
    remember(part);
    for (const auto& e : ends)
        e();
}

void PendingCommands::release(const void* owner)
{
    for (int i = m_holders.size() - 1; i >= 0; --i) {
        if (m_holders.at(i).owner != owner)
            continue;
        // What went out and was never answered may still be.
        const Holder h = m_holders.takeAt(i);
        if (h.sent)
            for (const CommandPart& p : h.parts)
                if (!p.answered)
                    rememberUnconfirmed(p, h.sentAt);
    }
}

bool PendingCommands::answersEndedCommand(const CommandTarget& target, quint64 value)
{
    forgetExpired();
    const quint64 key = target.key();
    for (const Ended& e : qAsConst(m_unconfirmed))
        if (e.key == key && e.value == value)
            return true;
    return false;
}

PendingCommands::Answer PendingCommands::answer(const void* owner, const CommandTarget& target, quint64 value)
{
    forgetExpired();
    const quint64 key = target.key();
    bool running = false;
    for (const Holder& h : qAsConst(m_holders))
        if (h.owner == owner)
            for (const CommandPart& p : h.parts)
                running = running || (p.target == target && p.value == value);
    if (!running)
        for (const Ended& e : qAsConst(m_ended))
            if (e.key == key && e.value == value)
                return Answer::Late;
    // Confirmed, or ended by the device's state: the value the owner's command sets there is no
    // late answer once a newer command ends it. Where the device told another value, the
    // command's own answer may still come.
    for (Holder& h : m_holders) {
        if (h.owner != owner)
            continue;
        for (CommandPart& p : h.parts) {
            if (p.target != target)
                continue;
            if (!p.answered && p.value != value && h.sent)
                rememberUnconfirmed(p, h.sentAt);
            p.answered = true;
        }
    }
    return running ? Answer::Running : Answer::State;
}

bool PendingCommands::running(const CommandTarget& target, quint64& value) const
{
    // A claim takes its targets from every other holder: one holder at most has the target.
    for (const Holder& h : m_holders)
        for (const CommandPart& p : h.parts)
            if (p.target == target) {
                value = p.value;
                return true;
            }
    return false;
}

void PendingCommands::clear()
{
    m_holders.clear();
    m_ended.clear();
    m_unconfirmed.clear();
}
