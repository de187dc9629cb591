#pragma once

#include <QSet>
#include <QString>

#include <memory>

// The requests a screen has out by key (a packet's bid, a task's id): a tap
// that would send one while the last is unanswered is refused, so a double
// tap sends once. A ticket frees its key when done() is called on the answer
// (success or failure) or when the last copy of it goes with the request's
// callbacks, whichever comes first. Main thread only.
class LQInFlight
{
public:
    class Ticket
    {
    public:
        Ticket() = default;
        // The request was answered: its key takes taps again.
        void done() const
        {
            if (m_state)
                m_state->finish();
        }
        // False for the ticket of a refused tap.
        explicit operator bool() const { return m_state != nullptr; }

    private:
        friend class LQInFlight;
        struct State {
            std::weak_ptr<QSet<QString>> out;
            QString key;
            bool finished = false;

            State(std::weak_ptr<QSet<QString>> keys, QString taken)
                : out(std::move(keys))
                , key(std::move(taken))
            {
            }
            State(const State &) = delete;
            State &operator=(const State &) = delete;
            ~State() { finish(); }
            void finish()
            {
                if (finished)
                    return;
                finished = true;
                if (const auto keys = out.lock())
                    keys->remove(key);
            }
        };
        std::shared_ptr<State> m_state;
    };

    // A ticket for the key, or an empty one while the key's last is out.
    Ticket take(const QString &key = {})
    {
        Ticket ticket;
        if (m_out->contains(key))
            return ticket;
        m_out->insert(key);
        ticket.m_state = std::make_shared<Ticket::State>(m_out, key);
        return ticket;
    }
    bool isOut(const QString &key = {}) const { return m_out->contains(key); }

private:
    std::shared_ptr<QSet<QString>> m_out = std::make_shared<QSet<QString>>();
};
